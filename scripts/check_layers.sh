#!/usr/bin/env bash
# Keeps the code's layers. Reads every C++ file of src/, tests/, bench/, tools/ and python/, finds
# the file each #include names (quoted, angle brackets or relative: src/ is an include folder
# everywhere, tests/, bench/, tools/ and python/ for their own files) and fails, printing each
# offending include, when
#  - a core file includes a Qt header (<QString>, <QtCore/qglobal.h>, <qstring.h>) or a Qt adapter
#    (a file in a qt/ folder); core is every file outside a qt/ folder but tests/e2e, whose tests all
#    drive the window; the tools, bench/*.cpp and python/ are core programs, bench/qt/ holds the
#    Qt ones;
#  - a room includes a room above it in the order below (src/<room>/ and tests/<room>/ alike);
#  - a file reaches a folder it may not: src/ nothing outside src/; tests of a room that room, lower
#    rooms and tests/support; tests/support every room below shell and tools/common; tests/e2e and
#    tests/fuzz every room, tests/support and tools/common; bench/ and python/ every room; a tool
#    every room and tools/common; tools/common nothing of the project.
# Usage: scripts/check_layers.sh [ROOT]   (default: this repository)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The rooms of src/, lowest first: a file may include its own room and the rooms before it.
LAYERS="base link signal orientation chart chartfile device connection simulator calibration shell"

# Window tests of a lower room that still build the whole main window, each with the highest room
# it reaches; they go once they have a fixture of their own in tests/support. An entry whose file
# no longer reaches above its room fails the check, so the list only shrinks. (The check's own test
# passes a list of its own in CHECK_LAYERS_REACHING_UP.)
reaching_up="
tests/chart/qt/chart_panel_test.cpp shell
tests/connection/qt/connection_panel_test.cpp shell
tests/orientation/qt/orientation_view_test.cpp shell
"
reaching_up=${CHECK_LAYERS_REACHING_UP-$reaching_up}

find src tests bench tools python -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort |
  awk -v layers="$LAYERS" -v reaching="$reaching_up" '
function normalized(path,   n, part, kept, k, i, out) {
  n = split(path, part, "/")
  k = 0
  for (i = 1; i <= n; ++i) {
    if (part[i] == "" || part[i] == ".") continue
    if (part[i] == "..") {
      if (k == 0) return ""
      --k
      continue
    }
    kept[++k] = part[i]
  }
  out = ""
  for (i = 1; i <= k; ++i) out = out (i > 1 ? "/" : "") kept[i]
  return out
}
# The folder group of a project path: a room ("chart", for src/chart/ and tests/chart/ alike) or a
# folder of its own ("tests/support", "tests/e2e", "bench", "tools/common", "tools/kalven6-replay").
function group(path,   part) {
  split(path, part, "/")
  if (part[1] == "src") return part[2]
  if (part[1] == "tests") return (part[2] in rank) ? part[2] : "tests/" part[2]
  if (part[1] == "bench") return "bench"
  if (part[1] == "python") return "python"
  return "tools/" part[2]
}
function is_qt_header(target,   base) {
  base = target
  sub(/.*\//, "", base)
  return target ~ /^Qt[A-Za-z]*(\/|$)/ || base ~ /^Q/ || base ~ /^q[a-z0-9_]*\.h$/
}
function fail(file, line, text, why) {
  printf "%s:%d: %s: %s\n", file, line, text, why
  failed = 1
}
BEGIN {
  n = split(layers, order, " ")
  for (i = 1; i <= n; ++i) rank[order[i]] = i
  shell = rank["shell"]
  count = split(reaching, entry, "\n")
  for (i = 1; i <= count; ++i) {
    if (split(entry[i], field, " ") != 2) continue
    extra[field[1]] = rank[field[2]]
  }
  failed = 0
}
{ exists[$0] = 1; files[++total] = $0 }
END {
  for (f = 1; f <= total; ++f) check(files[f])
  for (file in extra)
    if (!(file in reached))
      fail(file, 1, "listed in reaching_up", "no longer includes a higher room: remove the entry")
  if (failed) {
    print "Layer order, lowest first: " layers " (Qt only in qt/ folders and tests/e2e)"
    exit 1
  }
}
function check(file,   part, top, own, reach, may, qt_ok, dirs, number, text, line, quoted,
               target, path, d, dir, include_dir, piece, g, why) {
  split(file, part, "/")
  top = part[1]
  own = group(file)
  qt_ok = file ~ /\/qt\// || file ~ /^tests\/e2e\//
  dirs = "src"
  may[own] = 1
  if (top == "src" || (top == "tests" && (part[2] in rank))) {
    if (!(own in rank)) {
      fail(file, 1, own, "a folder of src/ missing from the layer order below")
      return
    }
    reach = rank[own]
    if (top == "tests") { may["tests/support"] = 1; dirs = "src tests tools" }
  } else if (own == "tests/support") {
    reach = shell - 1
    may["tools/common"] = 1
    dirs = "src tests tools"
  } else if (own == "tests/e2e" || own == "tests/fuzz") {
    reach = n
    may["tests/support"] = 1; may["tools/common"] = 1
    dirs = "src tests tools"
  } else if (top == "tests") {
    fail(file, 1, own, "a test folder that is neither a room nor support, e2e or fuzz")
    return
  } else if (own == "bench" || own == "python") {
    reach = n
    dirs = "src " own
  } else if (own == "tools/common") {
    reach = 0
    dirs = "tools"
  } else {
    reach = n
    may["tools/common"] = 1
    dirs = "src tools"
  }
  split(dirs, include_dir, " ")
  number = 0
  while ((getline text < file) > 0) {
    ++number
    if (text !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
    line = text
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = line ~ /^"/
    target = substr(line, 2)
    sub(/[">].*/, "", target)
    path = ""
    if (quoted) {
      dir = file
      sub(/\/[^\/]*$/, "", dir)
      path = normalized(dir "/" target)
      if (!(path in exists)) path = ""
    }
    for (d = 1; path == "" && (d in include_dir); ++d) {
      path = normalized(include_dir[d] "/" target)
      if (!(path in exists)) path = ""
    }
    if (path == "") {
      split(target, piece, "/")
      if (!(piece[1] in rank)) {
        if (!qt_ok && is_qt_header(target)) fail(file, number, text, "a core file includes a Qt header")
        continue
      }
      path = "src/" target
    }
    why = ""
    g = group(path)
    if (!qt_ok && path ~ /\/qt\//) why = "a core file includes a Qt adapter"
    else if (g in rank) {
      if (rank[g] > reach) {
        if ((file in extra) && rank[g] <= extra[file]) reached[file] = 1
        else why = own " may not include " g ", a higher room"
      }
    } else if (!(g in may)) why = own " may not include " g
    if (why != "") fail(file, number, text, why)
  }
  close(file)
}' || exit 1
