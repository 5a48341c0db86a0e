#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (AddressSanitizer + UBSan, core only)
# into build-fuzz/ and runs each, starting from its seed corpus tests/fuzz/corpus/<name>/ and its
# dictionary tests/fuzz/<name>.dict when present. A finding stops that target, leaves its input in
# build-fuzz/findings/ and makes the script fail.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#          random runs of SECONDS each (default 30), for local use; new inputs go to
#          build-fuzz/corpus/<name>/ and are kept between runs
#        scripts/fuzz.sh --repeatable [TARGET...]
#          what CI runs: every seed input once, then a fixed number of inputs from a fixed random
#          seed, starting from the seed corpus alone, with address randomisation off and no
#          timed corpus reloads: the same inputs in the same order every run (a finding is saved
#          in build-fuzz/findings/ and replays with fuzz_<name> FILE)
# Targets by name, e.g. live_road; default all.
set -euo pipefail
cd "$(dirname "$0")/.."
repeatable=false
seconds=30
if [ "${1:-}" = --repeatable ]; then
  repeatable=true
  shift
elif [ -n "${1:-}" ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
# Inputs per target in a repeatable run: under a minute each on a quiet core.
declare -A repeatable_runs=([capture_reader]=100000 [chart_file]=5000 [live_road]=20000
  [replay_road]=20000 [response_handlers]=30000)
default_runs=10000
fixed_seed=1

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
  program=build-fuzz/tests/fuzz/fuzz_$name
  log=build-fuzz/$name.log
  options=(-print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$name"-)
  [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="tests/fuzz/$name.dict")
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  if $repeatable; then
    runs=${repeatable_runs[$name]:-$default_runs}
    corpus=build-fuzz/repeatable/$name
    rm -rf "$corpus"
    mkdir -p "$corpus"
    echo "== fuzz_$name: the seed inputs, then $runs inputs from seed $fixed_seed"
    seed_files=()
    ((${#seeds[@]})) && mapfile -t seed_files < <(find "${seeds[@]}" -type f | sort)
    if ((${#seed_files[@]})) && ! "$program" "${seed_files[@]}" >"$log" 2>&1; then
      failed+=("$name")
      tail -n 40 "$log"
      continue
    fi
    # Coverage of code that compares addresses, and the output corpus re-read every second,
    # would make two runs part ways.
    options+=(-seed="$fixed_seed" -runs="$runs" -reload=0)
    steady=()
    setarch -R true 2>/dev/null && steady=(setarch -R)
  else
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    echo "== fuzz_$name for ${seconds} s"
    options+=(-max_total_time="$seconds")
    steady=()
  fi
  if ! "${steady[@]}" "$program" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$log"
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|cov: " "$log" | tail -n 3
done
if ((${#failed[@]})); then
  echo "fuzz findings in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
