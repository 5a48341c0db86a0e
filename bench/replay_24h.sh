#!/bin/sh
# Times kalven6-replay on a 24-hour capture (691,200 frames, 1,382,400 samples) written by
# kalven6-emulator --write-capture, and reports wall time, peak memory and the CSV size.
# Usage: bench/replay_24h.sh [BUILD_DIR]   (a Release build dir; default build-signal)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-signal}
ninja -C "$build" -j2 kalven6-emulator kalven6-replay >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/kalven6-emulator" --write-capture "$work/day.cap" --duration 86400
echo "capture: $(stat -c %s "$work/day.cap") bytes"

if [ -x /usr/bin/time ]; then
  /usr/bin/time -v "$build/kalven6-replay" "$work/day.cap" --csv "$work/day.csv" \
    2>"$work/stderr.txt"
  grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$work/stderr.txt"
  grep -vE "^\s|Command being timed" "$work/stderr.txt" | head -5 || true
else
  start=$(date +%s.%N)
  "$build/kalven6-replay" "$work/day.cap" --csv "$work/day.csv" 2>"$work/stderr.txt"
  echo "wall: $(echo "$(date +%s.%N) - $start" | bc) s"
fi
echo "csv: $(($(wc -l <"$work/day.csv") - 1)) rows, $(stat -c %s "$work/day.csv") bytes"
