#!/usr/bin/env bash
# Installs what is missing, builds, starts the device emulator on a pseudo-terminal and the station
# on it, connected (live data within seconds). Extra arguments go to the station.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
link="${TMPDIR:-/tmp}/kalven6-module-$$"
build/kalven6-emulator --link "$link" &
emulator=$!
trap 'kill $emulator 2>/dev/null || true; rm -f "$link"' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
build/kalven6-station --port "$link" --connect "$@"
