#!/usr/bin/env bash
# Photographs the station against the emulator on a virtual screen (Xvfb) for docs/: English and
# dark looks at 1366x768 and 1920x1080, the stacked view (its own look at both sizes, English
# and dark at 1366x768), and the night overview over a replayed scripted night (the emulator's
# typical night). The station
# starts with its default settings (a settings folder of its own). Needs a build and ImageMagick's
# import.
# Usage: scripts/screenshots.sh [seconds of live data before the picture, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."
wait_s="${1:-12}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
shoot() {  # size name station-options...
  local size="$1" name="$2"
  shift 2
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    link="${TMPDIR:-/tmp}/kalven6-shot-$$"
    build/kalven6-emulator --link "$link" & emulator=$!
    for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
    build/kalven6-station --port "$link" --connect --no-record "${@:3}" & station=$!
    sleep "$2"
    import -window root "$1"
    kill $station $emulator; wait 2>/dev/null || true; rm -f "$link"
  ' shot "docs/$name-$size.png" "$wait_s" "$@"
  echo "docs/$name-$size.png"
}
# The station replaying `capture` until it has ended and the overview has scored the whole night
# (the replay takes about ten seconds, the scoring follows two seconds after its last sample).
replay_wait_s=$((wait_s + 13))
shoot_replay() {  # size name capture station-options...
  local size="$1" name="$2" capture="$3"
  shift 3
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    build/kalven6-station --no-record --replay "$3" "${@:4}" & station=$!
    sleep "$2"
    import -window root "$1"
    kill $station; wait 2>/dev/null || true
  ' shot "docs/$name-$size.png" "$replay_wait_s" "$capture" "$@"
  echo "docs/$name-$size.png"
}
build/kalven6-emulator --night typical --write-capture "$work/night.cap" --seed 3 \
  --start 2026-12-16T22:30:00+01:00 --drop-frame-every 60000 2>/dev/null
shoot_replay 1366x768 overview "$work/night.cap"
for size in 1366x768 1920x1080; do
  shoot "$size" station-english --language en
  shoot "$size" station-dark --theme dark
  shoot "$size" station-english-dark --language en --theme dark
  shoot "$size" stacked --stacked
done
shoot 1366x768 stacked-english-dark --stacked --language en --theme dark
