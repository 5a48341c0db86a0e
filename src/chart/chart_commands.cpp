/*
 * Clears logs and series and recomputes one series from two others. The commands work on the store
 * directly and record nothing in the undo history here.
 */
#include "chart/chart_commands.h"

#include <algorithm>

namespace kalven6 {

namespace {

constexpr std::array<int, 3> kKeptOnClear = {PosSeries13, PosSeries15, PosSeries16};

int VisibleCount(const Chart& chart) {
  int m = 0;
  for (bool v : chart.view().visibility()) m += v ? 1 : 0;
  return m;
}

}  // namespace

void ClearChart(Chart& chart, StationLogs& logs) {
  logs.in.clear();
  logs.status.clear();
  logs.out.clear();
  chart.store().setSampleCount(0);
  for (int p = 0; p < kSeriesCount; ++p) {
    const bool kept = std::find(kKeptOnClear.begin(), kKeptOnClear.end(), p) != kKeptOnClear.end();
    if (!kept) chart.store().editSeries(p).clear();
  }
}

void ClearSeries8(Chart& chart) {
  chart.store().editSeries(PosSeries8).clear();
}

int ClearFromStart(Chart& chart) {
  const int m = VisibleCount(chart);
  // The count picks positions from 0 up, not the visible series themselves: three visible series
  // empty positions 0, 1 and 2.
  for (int i = 0; i < VisibleCount(chart); ++i) chart.store().editSeries(i).clear();
  return m;
}

RedrawResult Redraw(Chart& chart) {
  RedrawResult r;
  // Both numbers are filled before any point is computed, so they are returned even with an error.
  // A factor of 25 gives 0.0025.
  r.k = double(chart.view().redrawFactor()) / 10000;
  r.c = double(chart.view().redrawOffset());
  ChartSeries& out = chart.store().editSeries(PosSeries8);
  out.clear();
  const size_t n = chart.store().series(PosSeries16).count();
  for (size_t i = 0; i < n; ++i) {
    const std::optional<double> s11 = YValueAt(chart.store(), PosSeries11, int64_t(i));
    if (!s11) {
      r.error = OutOfRangeText(int64_t(i), chart.store().series(PosSeries11).count());
      return r;
    }
    // A zero divisor would store an infinite point; the command ends there instead.
    const double divisor = 1 - *s11 * r.k;
    if (divisor == 0) {
      r.error = "Division by zero at point " + std::to_string(i);
      return r;
    }
    // With k = 0.0025, c = 5, a `Series11` value of 80 and a `Series16` value of 100, the divisor
    // is 0.8 and the result 125 + 5 = 130.
    out.append(chart.store().series(PosSeries16).y(i) * 1 / divisor + r.c);
  }
  return r;
}

}  // namespace kalven6
