#!/usr/bin/env bash
# Installs what is missing, builds, starts the device emulator on a pseudo-terminal and the station
# on it, connected (live data within seconds). Extra arguments go to the station. Ctrl-C, a closed
# terminal or SIGTERM to this script stop the station through its closing steps, then the emulator.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
link="${TMPDIR:-/tmp}/kalven6-module-$$"
build/kalven6-emulator --link "$link" --exit-with-parent &
emulator=$!
trap 'kill $emulator 2>/dev/null || true; rm -f "$link"' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
# In the background so this script can pass a stop on; waited for until it has really ended.
build/kalven6-station --port "$link" --connect "$@" &
station=$!
trap 'kill -TERM $station 2>/dev/null || true' INT TERM HUP
status=0
while :; do
  wait "$station" && status=0 || status=$?
  kill -0 "$station" 2>/dev/null || break
done
exit "$status"
