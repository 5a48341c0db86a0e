#!/usr/bin/env bash
# Keeps the code's layers as the house plan draws them. Fails, printing each offending include,
# when a core file (any file outside a qt/ folder, the tools included) includes a Qt header or a
# Qt adapter, or when a room includes a room above it in the order below.
set -euo pipefail
cd "$(dirname "$0")/.."

# The rooms of src/, lowest first: a file may include its own room and the rooms before it.
# The tools come after every room and are core.
LAYERS="base link signal orientation chart chartfile device connection simulator calibration shell"

find src tools -name '*.h' -o -name '*.cpp' | sort | xargs awk -v layers="$LAYERS" '
BEGIN {
  n = split(layers, order, " ")
  for (i = 1; i <= n; ++i) rank[order[i]] = i
  failed = 0
}
FNR == 1 {
  split(FILENAME, part, "/")
  room = part[1] == "src" ? part[2] : ""
  level = room in rank ? rank[room] : n + 1
  where = part[1] == "src" ? "src/" room : FILENAME
  qt = FILENAME ~ /\/qt\//
}
/^[ \t]*#[ \t]*include/ {
  line = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
  target = substr(line, 2)
  sub(/[">].*/, "", target)
  why = ""
  if (!qt && line ~ /^<Q/) why = "a core file includes a Qt header"
  else if (!qt && target ~ /\/qt\//) why = "a core file includes a Qt adapter"
  else if (line ~ /^"/) {
    split(target, inc, "/")
    if ((inc[1] in rank) && rank[inc[1]] > level)
      why = where " may not include " inc[1] ", a higher layer"
  }
  if (why != "") {
    printf "%s:%d: %s: %s\n", FILENAME, FNR, $0, why
    failed = 1
  }
}
END {
  if (failed) {
    print "Layer order, lowest first: " layers " (Qt only in qt/ folders)"
    exit 1
  }
}' || exit 1
