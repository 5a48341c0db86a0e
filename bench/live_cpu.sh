#!/usr/bin/env bash
# Measures what the live station costs: starts kalven6-emulator and kalven6-station (connected,
# recording its capture) on an Xvfb desktop without a GPU, waits for the stream, then takes the
# station's CPU time over a measuring period from /proc/PID/stat as a share of one core. Prints
# that share, the frames the emulator sent (its own count on exit) and the frames the station
# received (its --record capture run through kalven6-replay).
#
# Usage: bench/live_cpu.sh [--flood] [--seconds N] [BUILD_DIR]
#   --flood       the emulator sends at full line rate (~984 frames/s) instead of 8 frames/s
#   --seconds N   measuring period (default 60)
#   BUILD_DIR     a Release build (default build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
flood=()
seconds=60
build=$here/build
while (($#)); do
  case $1 in
    --flood) flood=(--flood) ;;
    --seconds) seconds=$2; shift ;;
    -*) echo "usage: $0 [--flood] [--seconds N] [BUILD_DIR]" >&2; exit 2 ;;
    *) build=$(realpath "$1") ;;
  esac
  shift
done

# A desktop session of its own: Xvfb, software rendering only.
if [ -z "${KALVEN6_LIVE_CPU_DISPLAY:-}" ]; then
  export KALVEN6_LIVE_CPU_DISPLAY=1
  args=("${flood[@]}" --seconds "$seconds")
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "${args[@]}" "$build"
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d)
emulator=
station=
cleanup() {
  [ -n "$station" ] && kill "$station" 2>/dev/null || true
  [ -n "$emulator" ] && kill "$emulator" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/kalven6-emulator" --link "$work/module" "${flood[@]}" >/dev/null 2>"$work/emulator.log" &
emulator=$!
for _ in $(seq 50); do [ -e "$work/module" ] && break; sleep 0.1; done
"$build/kalven6-station" --port "$work/module" --connect --record "$work/capture.bin" \
  >"$work/station.log" 2>&1 &
station=$!

# Connected once the capture holds more than the connection handshake; then let the window settle.
for _ in $(seq 100); do
  [ "$(stat -c %s "$work/capture.bin" 2>/dev/null || echo 0)" -gt 2000 ] && break
  sleep 0.1
done
sleep 3

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$station/stat"; }
now() { date +%s.%N; }
cpu0=$(cpu_ticks)
t0=$(now)
sleep "$seconds"
cpu1=$(cpu_ticks)
t1=$(now)

# Stop the sender first, let the last frames arrive, then count both ends.
kill -TERM "$emulator"
wait "$emulator" 2>/dev/null || true
emulator=
sleep 2
kill "$station" 2>/dev/null || true
wait "$station" 2>/dev/null || true
station=
sent=$(sed -n 's/.*after \([0-9]*\) frames.*/\1/p' "$work/emulator.log" | tail -1)
rows=$("$build/kalven6-replay" "$work/capture.bin" 2>"$work/replay.log" | wc -l)
received=$(((rows - 1) / 2))
seq_errors=$(grep -c "SyncError" "$work/replay.log" || true)

mode=natural
((${#flood[@]})) && mode=flood
awk -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v mode="$mode" \
  'BEGIN { printf "%s rate: station CPU %.1f %% of one core over %.1f s\n", mode,
           100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
echo "frames sent: ${sent:-?}, frames received: $received, sequence errors: $seq_errors"
