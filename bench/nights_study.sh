#!/bin/sh
# Times kalven6-nights on a study of 20 typical nights (kalven6-emulator --night typical, seeds 1
# to 20, one night a day from 2026-12-01): captures to chart files, epoch CSVs and nights.csv with
# -j 2, then a second run with nothing changed, then study.pdf drawn again on its own. Targets:
# 60 s on 2 cores, and 2 s.
# Usage: bench/nights_study.sh [BUILD_DIR]   (a Release build dir; default build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
ninja -C "$build" -j2 kalven6-emulator kalven6-nights >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
for seed in $(seq 1 20); do
  day=$(printf %02d "$seed")
  "$build/kalven6-emulator" --night typical --seed "$seed" --start "2026-12-${day}T22:30:00+01:00" \
    --write-capture "$work/in/night-$day.bin" 2>/dev/null
done
echo "captures: $(du -sb "$work/in" | cut -f1) bytes in 20 nights"

# Wall seconds, and the CPU seconds of the tool and its processes (user + system): on a machine
# shared with other work the wall time grows with the load, the CPU time does not.
seconds() {
  /usr/bin/time -o "$work/time.txt" -f '%e s wall, %U s user + %S s system CPU' "$@" \
    >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }
  cat "$work/time.txt"
}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first run (-j 2): $(seconds "$build/kalven6-nights" "$work/in" --out "$work/out" -j 2)"
echo "second run, nothing changed: $(seconds "$build/kalven6-nights" "$work/in" --out "$work/out" -j 2)"
tail -1 "$work/stderr.txt"
echo "study.pdf alone (--collect --force): $(seconds "$build/kalven6-nights" --collect "$work/out" --force)"
echo "nights.csv: $(($(wc -l <"$work/out/nights.csv") - 1)) rows"
