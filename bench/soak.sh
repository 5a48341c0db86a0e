#!/usr/bin/env bash
# Soak: the station (offscreen, its whole window) against kalven6-emulator --flood, the module
# port's full line rate (~984 frames/s, ~1970 samples/s), for MINUTES (default 30). Prints a line
# a minute and the figures at the end; fails unless frames received = frames sent, the chart stays
# within 150 bytes per sample, every log within its bound, and the process grows by no more than
# its chart (plus a fixed allowance for the logs filling up and the allocator).
# Usage: bench/soak.sh [MINUTES] [BUILD_DIR]   (a Release build dir; default build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-30}
build=${2:-$here/build}
cmake --build "$build" --target test_e2e_qt kalven6-emulator >/dev/null
QT_QPA_PLATFORM=offscreen KALVEN6_SOAK_MINUTES=$minutes "$build/tests/test_e2e_qt" \
  --gtest_also_run_disabled_tests --gtest_filter='StationSoak.*'
