#!/usr/bin/env bash
# Remakes the fuzz targets' seed corpus (tests/fuzz/corpus/<target>/, a few KB each) from
# kalven6-emulator: captures it writes (clean, with unknown messages, with lost frames), a live
# session the station records on its line (--split deliveries; responses, the connection status,
# a disconnection), captures with the emulator's line faults (bytes lost, doubled, flipped, bursts
# of garbage) and two damaged copies of a clean capture (a length byte changed, cut inside a
# packet). The chart_file corpus is kept as it is.
# Usage: tests/fuzz/make_corpus.sh [BUILD_DIR]   (a build with the emulator and the station)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build}")
cmake --build "$build" --target kalven6-emulator kalven6-station >/dev/null
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
seeds=$work/seeds
mkdir -p "$seeds"

capture() {  # NAME SECONDS [FAULTS...]
  local name=$1 seconds=$2
  shift 2
  "$build/kalven6-emulator" --quiet --write-capture "$seeds/$name" --duration "$seconds" "$@"
}
capture clean 2
capture unknown 2 --seed 7 --inject-unknown 0.5
capture lost-frames 2 --drop-frame-every 3
capture dropped-byte 2 --drop-byte-every 60
capture doubled-byte 2 --dup-byte-every 90
capture flipped-byte 2 --flip-byte-every 75
capture garbage 2 --seed 3 --garbage-burst-every 120
# The length byte of the third packet (26 bytes each) announces 200 bytes.
{ head -c 53 "$seeds/clean"; printf '\310'; tail -c +55 "$seeds/clean"; } >"$seeds/long-length"
head -c 100 "$seeds/clean" >"$seeds/cut-short"

# The station on the emulator's line, recording what it reads: the connect response, the status
# event, frames in split deliveries, and the disconnected event a second into the stream.
"$build/kalven6-emulator" --quiet --split --disconnect-at 1 --link "$work/line" >/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/line" ] && break; sleep 0.1; done
QT_QPA_PLATFORM=offscreen "$build/kalven6-station" --port "$work/line" --connect \
  --record "$seeds/session" >/dev/null 2>&1 &
pids+=($!)
sleep 3
for pid in "${pids[@]}"; do kill "$pid"; done
wait
pids=()

corpus=$here/corpus
rm -rf "$corpus"/{live_road,replay_road,capture_reader,response_handlers}
for target in live_road replay_road capture_reader; do
  mkdir -p "$corpus/$target"
  cp "$seeds"/* "$corpus/$target/"
done
mkdir -p "$corpus/response_handlers"
cp "$seeds/session" "$seeds/clean" "$corpus/response_handlers/"
du -sh "$corpus"/*
