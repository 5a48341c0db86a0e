/*
 * Turns the cross cursor into a sample a mark can sit on, and brings a sample into view by page or
 * by window.
 */
#include "chart/chart_marks.h"

#include <algorithm>
#include <cmath>

#include "chart/paging.h"
#include "chart/time_window.h"

namespace kalven6 {

std::optional<int64_t> MarkSampleAtCursor(const Chart& chart) {
  size_t count = 0;
  for (int p = 0; p < kSeriesCount; ++p) count = std::max(count, chart.store().series(p).count());
  if (count == 0) return std::nullopt;
  const double x = chart.view().cursor().XValue;
  // Checked before the cast below, since converting NaN to an integer is undefined.
  if (!std::isfinite(x)) return std::nullopt;
  return int64_t(std::clamp(std::round(x), 0.0, double(count - 1)));
}

void CentreWindowOn(Chart& chart, int64_t sample) {
  const PagingState& paging = chart.view().paging();
  if (paging.on) {
    // Pages count from 1: sample 2500 at 1000 points per page is on page 3.
    if (paging.pointsPerPage > 0) SetPage(chart, int32_t(sample / paging.pointsPerPage + 1));
    return;
  }
  const AxisRange shown = chart.view().bottom();
  const double half = (shown.max - shown.min) / 2.0;
  SetTimeWindow(chart, double(sample) - half, double(sample) + half);
}

}  // namespace kalven6
