#!/usr/bin/env bash
# Builds every test with AddressSanitizer + UndefinedBehaviorSanitizer into build-asan/ (gcc, through
# ccache when it is installed) and runs them all, windows offscreen. A memory error, a leak or
# undefined behaviour ends the test program that hits it, so the test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/sanitizers/env.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVEN6_SANITIZE=ON \
  -DKALVEN6_WITH_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j2 --timeout 600
