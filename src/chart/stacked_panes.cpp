/*
 * Works out what one drawing shows: the view as it stands, or a pane whose left axis is fitted to
 * the merged extremes of its visible series in the window.
 */
#include "chart/stacked_panes.h"

#include <algorithm>
#include <cmath>

namespace kalven6 {

PaneView WholeChart(const Chart& chart) {
  return {chart.view().left(), chart.view().visibility()};
}

std::optional<PaneView> StackedPane(const Chart& chart, int pane) {
  PaneView view{chart.view().left(), {}};
  bool any = false;
  for (int p = 0; p < kSeriesCount; ++p) {
    view.shown[p] = chart.view().visible(p) && (kPaneTable[pane].members >> p & 1u) != 0;
    any = any || view.shown[p];
  }
  if (!any) return std::nullopt;
  // The points drawn in the window: those inside it and one beyond each edge.
  const AxisRange& window = chart.view().bottom();
  const double first = std::max(0.0, std::floor(window.min) - 1.0);
  const double last = std::max(first, std::ceil(window.max) + 2.0);
  MinMax data;
  for (int p = 0; p < kSeriesCount; ++p)
    if (view.shown[p]) {
      const ChartSeries& s = chart.store().series(p);
      const double count = double(s.count());
      data.add(s.range(size_t(std::min(first, count)), size_t(std::min(last, count))));
    }
  if (data.empty()) return view;
  // Values from 10 to 30 get a margin of 1 and an axis from 9 to 31; a flat 5 gets 4 to 6, so the
  // axis keeps a height.
  const double margin = data.hi > data.lo ? (data.hi - data.lo) * kPaneMarginShare : kFlatHalfSpan;
  view.left = {data.lo - margin, data.hi + margin};
  return view;
}

}  // namespace kalven6
