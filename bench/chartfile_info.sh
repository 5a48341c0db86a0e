#!/bin/sh
# Times `kalven6-chartfile --info` on a week-long chart file (9,676,800 samples per series, about
# 506 MB) made by replaying a week's emulator capture, and prints its wall time and peak memory.
# Targets: at most 0.2 s and 50 MB. Making the file needs about 2 GB of memory, 1 GB of disk and
# a minute or two.
# Usage: bench/chartfile_info.sh [BUILD_DIR]   (a Release build dir; default build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
ninja -C "$build" -j2 kalven6-emulator kalven6-replay kalven6-chartfile >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/kalven6-emulator" --write-capture "$work/week.cap" --duration 604800
"$build/kalven6-replay" "$work/week.cap" --tee "$work/week.tee" >/dev/null 2>&1
rm "$work/week.cap"
echo "chart file: $(stat -c %s "$work/week.tee") bytes"

/usr/bin/time -f "--info: %e s wall, %M kB peak resident" -o "$work/time.txt" \
  "$build/kalven6-chartfile" "$work/week.tee" --info >/dev/null
cat "$work/time.txt"
