#!/usr/bin/env bash
# Plants one include of every kind the layer check must refuse, beside includes it must let pass, in
# a tree of its own, and fails unless scripts/check_layers.sh reports exactly the planted ones.
set -euo pipefail
cd "$(dirname "$0")/.."
check=$PWD/scripts/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

plant() {  # plant FILE [INCLUDE...]: FILE holding one #include line per INCLUDE
  mkdir -p "$tree/$(dirname "$1")"
  local file=$1
  shift
  printf '#include %s\n' "$@" >"$tree/$file"
}
# Included files.
plant src/base/clock.h
plant src/link/framer.h
plant src/chart/chart.h
plant src/chart/qt/chart_canvas.h '<QWidget>'
plant src/shell/station.h '"chart/chart.h"'
plant tests/chart/chart_fixture.h '"chart/chart.h"'
plant tests/support/fixture.h '"link/framer.h"'
plant tests/e2e/flooded.h '<QWidget>'
plant tools/common/pty.h
plant bench/day.h
# Allowed: a room below, a test helper of a lower room, Qt in qt/ folders and tests/e2e, the shared
# folders each part may use, a listed test that still reaches up.
plant src/chart/qt/panel.cpp '<QString>' '<qstring.h>' '"../chart.h"' '"base/clock.h"'
plant tests/calibration/points_test.cpp '"chart/chart_fixture.h"' '<support/fixture.h>'
plant tests/e2e/run_test.cpp '<QPushButton>' '"shell/station.h"' '"e2e/flooded.h"' \
  '"support/fixture.h"' '"common/pty.h"'
plant tests/fuzz/road_fuzz.cpp '"shell/station.h"' '"support/fixture.h"'
plant tests/support/qt/window.h '<QWidget>' '"common/pty.h"'
plant bench/qt/render_bench.cpp '<QImage>' '"chart/qt/chart_canvas.h"' '"day.h"'
plant bench/store_bench.cpp '"shell/station.h"' '"day.h"'
plant tools/kalven6-tool/main.cpp '"shell/station.h"' '"common/pty.h"' '"local.h"'
plant tools/kalven6-tool/local.h
plant tools/common/pty.cpp '"pty.h"'
plant tests/link/legacy_test.cpp '"shell/station.h"'
plant python/module.cpp '<pybind11/pybind11.h>' '"shell/station.h"'
# Refused.
plant src/chart/angle.cpp '<shell/station.h>'
plant src/chart/relative.cpp '"../shell/station.h"'
plant src/chart/lowercase_qt.cpp '<qstring.h>'
plant src/chart/module_qt.cpp '<QtCore/qglobal.h>'
plant src/chart/adapter.cpp '"qt/chart_canvas.h"'
plant src/link/adapter.cpp '<chart/qt/chart_canvas.h>'
plant src/base/empty_room.cpp '"chartfile/chart_file.h"'
plant src/base/tool.cpp '"../../tools/common/pty.h"'
plant src/newroom/thing.cpp '"base/clock.h"'
plant tests/link/reach_test.cpp '"chart/chart.h"'
plant tests/link/fixture_test.cpp '"chart/chart_fixture.h"'
plant tests/chart/core_qt_test.cpp '<QWidget>'
plant tests/chart/e2e_test.cpp '"e2e/flooded.h"'
plant tests/support/station_fixture.h '"shell/station.h"'
plant tests/scratch/thing_test.cpp
plant bench/adapter_bench.cpp '"chart/qt/chart_canvas.h"'
plant tools/kalven6-tool/window.cpp '<QApplication>'
plant tools/common/station.cpp '"shell/station.h"'
plant python/window.cpp '<QWidget>' '"chart/qt/chart_canvas.h"'

expected="\
src/base/empty_room.cpp:1: #include \"chartfile/chart_file.h\": base may not include chartfile, a higher room
src/base/tool.cpp:1: #include \"../../tools/common/pty.h\": base may not include tools/common
src/chart/adapter.cpp:1: #include \"qt/chart_canvas.h\": a core file includes a Qt adapter
src/chart/angle.cpp:1: #include <shell/station.h>: chart may not include shell, a higher room
src/chart/lowercase_qt.cpp:1: #include <qstring.h>: a core file includes a Qt header
src/chart/module_qt.cpp:1: #include <QtCore/qglobal.h>: a core file includes a Qt header
src/chart/relative.cpp:1: #include \"../shell/station.h\": chart may not include shell, a higher room
src/link/adapter.cpp:1: #include <chart/qt/chart_canvas.h>: a core file includes a Qt adapter
src/newroom/thing.cpp:1: newroom: a folder of src/ missing from the layer order below
tests/chart/core_qt_test.cpp:1: #include <QWidget>: a core file includes a Qt header
tests/chart/e2e_test.cpp:1: #include \"e2e/flooded.h\": chart may not include tests/e2e
tests/link/fixture_test.cpp:1: #include \"chart/chart_fixture.h\": link may not include chart, a higher room
tests/link/reach_test.cpp:1: #include \"chart/chart.h\": link may not include chart, a higher room
tests/scratch/thing_test.cpp:1: tests/scratch: a test folder that is neither a room nor support, e2e or fuzz
tests/support/station_fixture.h:1: #include \"shell/station.h\": tests/support may not include shell, a higher room
bench/adapter_bench.cpp:1: #include \"chart/qt/chart_canvas.h\": a core file includes a Qt adapter
tools/common/station.cpp:1: #include \"shell/station.h\": tools/common may not include shell, a higher room
tools/kalven6-tool/window.cpp:1: #include <QApplication>: a core file includes a Qt header
python/window.cpp:1: #include <QWidget>: a core file includes a Qt header
python/window.cpp:2: #include \"chart/qt/chart_canvas.h\": a core file includes a Qt adapter
tests/device/gone_test.cpp:1: listed in reaching_up: no longer includes a higher room: remove the entry"

status=0
actual=$(CHECK_LAYERS_REACHING_UP="
tests/link/legacy_test.cpp shell
tests/device/gone_test.cpp shell
" "$check" "$tree" | grep -v '^Layer order') || status=$?
if [ "$status" -ne 1 ]; then
  echo "check_layers_test: the check passed a tree with planted faults" >&2
  exit 1
fi
if ! diff <(sort <<<"$expected") <(sort <<<"$actual"); then
  echo "check_layers_test: the check's findings differ from the planted faults (< planted, > found)" >&2
  exit 1
fi
echo "check_layers_test: $(wc -l <<<"$expected") planted faults found, nothing else"
