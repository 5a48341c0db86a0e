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
    chart.editSeries(p).assign(s.y, s.labelKind, s.labels);
    longest = std::max(longest, s.y.size());
    chart.setStyle(p, std::move(s.style));
    chart.visible[p] = s.visible;
    s = LoadedSeries{};  // the points now live in the chart
  }
  chart.bottom = loaded.bottom;
  chart.left = loaded.left;
  chart.cursor.XValue = loaded.cursorX;
  chart.cursor.YValue = loaded.cursorY;
  chart.gaps = std::move(loaded.gaps);
  chart.zoomHistory.clear();
  chart.selected.reset();

  chart.state().GlobalDataLen = int32_t(longest);
  if (chart.RadioGroup1 != kTimeWindowAll) ApplyTimeWindow(chart, kTimeWindowAll);
  Chart1UndoZoom(chart);
}

}  // namespace kalven6
