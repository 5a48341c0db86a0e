#!/usr/bin/env bash
# Photographs the station's stacked view against the emulator on a virtual screen (Xvfb) for
# docs/, at 1366x768 and 1920x1080. Needs a build and ImageMagick's import.
# Usage: scripts/stacked_screenshots.sh [seconds of live data before the picture, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."
wait_s="${1:-12}"
for size in 1366x768 1920x1080; do
  out="docs/stacked-$size.png"
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    link="${TMPDIR:-/tmp}/kalven6-shot-$$"
    build/kalven6-emulator --link "$link" & emulator=$!
    for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
    build/kalven6-station --port "$link" --connect --no-record --stacked & station=$!
    sleep "$2"
    import -window root "$1"
    kill $station $emulator; wait 2>/dev/null || true; rm -f "$link"
  ' shot "$out" "$wait_s"
  echo "$out"
done
