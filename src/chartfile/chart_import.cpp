/*
 * Moves a loaded chart into the live one: the series first, then the view settings, gaps, marks
 * and segments, and last the steps that need all of these in place. `loaded` is used up on the
 * way.
 */
#include "chartfile/chart_import.h"

#include <algorithm>

#include "chart/time_window.h"

namespace kalven6 {

LoadedChart::LoadedChart() {
  for (int p = 0; p < kSeriesCount; ++p) series[p].style = DefaultSeriesStyle(p);
}

void ImportIntoChart(Chart& chart, LoadedChart&& loaded) {
  size_t longest = 0;
  for (int p = 0; p < kSeriesCount; ++p) {
    LoadedSeries& s = loaded.series[p];
    chart.store().editSeries(p).assign(s.y, s.labelKind, s.labels);
    // Must be read before `s` is reset below, which would leave a length of 0.
    longest = std::max(longest, s.y.size());
    chart.store().setStyle(p, std::move(s.style));
    chart.view().setVisible(p, s.visible);
    s = LoadedSeries{};  // the points now live in the chart
  }
  chart.view().setBottom(loaded.bottom);
  chart.view().setLeft(loaded.left);
  chart.view().moveCursor(loaded.cursorX, loaded.cursorY);
  chart.store().setGaps(std::move(loaded.gaps));
  chart.store().setMarks(std::move(loaded.marks));
  if (loaded.segments.empty()) loaded.segments.push_back({0, std::nullopt});
  chart.store().setSegments(std::move(loaded.segments));
  chart.view().clearZoomHistory();
  chart.view().setSelected(std::nullopt);

  // Series of 480 and 960 points give 960.
  chart.store().setSampleCount(int32_t(longest));
  if (chart.view().windowChoice() != kTimeWindowAll) ApplyTimeWindow(chart, kTimeWindowAll);
  Chart1UndoZoom(chart);
}

}  // namespace kalven6
