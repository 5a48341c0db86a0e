// A chart read from a file (chart file or CSV), checked and complete but not yet shown, and the
// import that puts it in the chart's place. Nothing touches the chart before the whole file has
// been read and checked, so a bad file costs the chart on screen nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chart.h"

namespace kalven6 {

struct LoadedSeries {
  std::vector<double> y;
  LabelKind labelKind = LabelKind::None;
  std::vector<int32_t> labels;  // one per point when labelKind is not None
  SeriesStyle style;
  bool visible = true;
};

struct LoadedChart {
  LoadedChart();  // sixteen empty series in their table styles, view settings at their defaults
  std::array<LoadedSeries, kSeriesCount> series;  // list order
  AxisRange bottom{0.0, 10.0};
  AxisRange left{0.0, ChartView::kLeftAxisStartMax};
  double cursorX = 0.0;  // `ChartTool1`
  double cursorY = 0.0;
  std::vector<ChartGap> gaps;
  std::vector<ChartMark> marks;
  std::vector<RecordingSegment> segments;  // none: the file does not say when it was recorded
  int seriesLoaded = kSeriesCount;         // series the file carried
};

// Replaces the chart's series, styles, visibility, axes, cursor position, gaps, marks and segments
// by `loaded` (a chart that does not say when it was recorded is one segment of unknown date; live
// data arriving behind it opens a segment of its own)
// (zoom history and list selection are dropped), then runs the import steps on the chart:
// `GlobalDataLen` := the point count of the longest loaded series, so live data continues right
// behind the loaded points; "Мах." is selected (the time-window click runs when that changes the
// selection); `Chart1UndoZoom`. Switching `AutoConnect` off and showing the series count in
// `Label1` are the window's steps.
void ImportIntoChart(Chart& chart, LoadedChart&& loaded);

// The index of "Мах." in the time-window presets.
inline constexpr int kTimeWindowAll = 14;

}  // namespace kalven6
