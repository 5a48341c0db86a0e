#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of src/, tests/, bench/, tools/ or python/
# differs from what clang-format makes of it with the repository's .clang-format. Mend with
# `clang-format -i FILE...`.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench tools python -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run -Werror
