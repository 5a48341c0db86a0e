#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (AddressSanitizer + UBSan, core only)
# into build-fuzz/ and runs each for SECONDS (default 30), starting from its seed corpus
# tests/fuzz/corpus/<name>/ and its dictionary tests/fuzz/<name>.dict when present. New inputs go to
# build-fuzz/corpus/<name>/ (kept between runs); a finding stops that target, leaves its input in
# build-fuzz/findings/ and makes the script fail.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets by name, e.g. live_road; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
scripts/deps.sh
source scripts/sanitizers/env.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKALVEN6_FUZZ=ON -DKALVEN6_WITH_QT=OFF -DKALVEN6_WITH_BENCH=OFF -DBUILD_TESTING=OFF \
  "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in build-fuzz/tests/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi
mkdir -p build-fuzz/findings
failed=()
for name in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$name"-)
  [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="tests/fuzz/$name.dict")
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  echo "== fuzz_$name for ${seconds} s"
  if ! "build-fuzz/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" "${seeds[@]}" \
      >"build-fuzz/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "build-fuzz/$name.log"
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|cov: " "build-fuzz/$name.log" | tail -n 3
done
if ((${#failed[@]})); then
  echo "fuzz findings in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
