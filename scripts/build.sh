#!/usr/bin/env bash
# Configures and builds Release into build/ (incremental on later runs; through ccache when it is
# installed, so a fresh clone or a second work tree reuses earlier compilations). KALVEN6_WERROR=ON
# in the environment turns compiler warnings into errors (.ci/run does).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKALVEN6_WERROR="${KALVEN6_WERROR:-OFF}" "${launcher[@]}" >/dev/null
cmake --build build
