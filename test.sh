#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (windows under the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/check_layers.sh
scripts/check_layers_test.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 --timeout 300
