#!/bin/sh
# The night's scoring against more of the emulator's scripted nights than the test plays: each
# night ("SCRIPT@SEED") is written with its truth, replayed into a chart file and scored with the
# automatic REM threshold; one line of figures per night (sleep onset and final wake error,
# sleep/wake agreement inside the sleep period, REM sensitivity and precision, Cohen's kappa).
# Usage: bench/scoring_agreement.sh [BUILD_DIR] ["SCRIPT@SEED;..."]   (default build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
nights=${2:-"typical@1;typical@2;typical@3;typical@4;typical@5;wake:25,nrem:60,rem:15,nrem:70,wake:3,nrem:20,rem:25,nrem:65,rem:30,nrem:50,rem:20,wake:10@11;wake:40,nrem:100,rem:20,nrem:90,rem:35,nrem:60,wake:15,nrem:40,rem:25,wake:5@7"}
ninja -C "$build" -j2 kalven6-emulator kalven6-replay kalven6-chartfile test_e2e_qt >/dev/null
KALVEN6_AGREEMENT_NIGHTS=$nights QT_QPA_PLATFORM=offscreen \
  "$build/tests/test_e2e_qt" --gtest_filter='ScoringAgreementTest.*' | grep -E "^night |FAILED|PASSED"
