// The stacked view: the chart's series in panes by what they measure under one shared time axis,
// each pane's left axis fitted to the points its visible series hold in the window. A fit reads the
// series' min/max decimation, so it costs about the same for a minute as for a week.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "base/caption.h"
#include "chart/chart.h"

namespace kalven6 {

// What one drawing of the chart shows: its left axis, the series drawn on it, and whether its
// bottom axis carries the time texts (only the lowest pane's does).
struct PaneView {
  AxisRange left;
  std::array<bool, kSeriesCount> shown{};
  bool timeTexts = true;
  bool operator==(const PaneView&) const = default;
};

// The single chart: the view's own left axis and visible series.
PaneView WholeChart(const Chart& chart);

// Series list positions as bits: bit p is the series at position p.
constexpr uint16_t SeriesBits(std::initializer_list<SeriesPosition> positions) {
  uint16_t bits = 0;
  for (SeriesPosition p : positions) bits = uint16_t(bits | (1u << p));
  return bits;
}

struct PaneDef {
  const char* title;  // shown in the pane's corner (translated by the window)
  uint16_t members;   // SeriesBits of the series drawn in the pane
  int share;          // its share of the height, against the other panes'
};

// The panes from top to bottom; every series belongs to exactly one. The REM indicator has a
// pane of its own: its values are far from the high-passed proximity's, and on one axis with
// them either would be drawn flat.
inline constexpr std::array<PaneDef, 5> kPaneTable = {{
    {KALVEN6_CAPTION("Caption", "Близость"),
     SeriesBits({PosSeries16, PosSeries13, PosSeries1, PosSeries5, PosSeries9, PosSeries14}), 3},
    {KALVEN6_CAPTION("Caption", "Близость ВЧ"), SeriesBits({PosSeries10, PosSeries11}), 2},
    {KALVEN6_CAPTION("Caption", "REM"), SeriesBits({PosSeries12}), 2},
    {KALVEN6_CAPTION("Caption", "Ускорение"),
     SeriesBits({PosSeries2, PosSeries3, PosSeries4, PosSeries6, PosSeries7, PosSeries8}), 3},
    {KALVEN6_CAPTION("Caption", "Движение"), SeriesBits({PosSeries15}), 1},
}};
inline constexpr int kPaneCount = int(kPaneTable.size());

// The pane that draws the series at list position `position`.
constexpr int PaneOf(int position) {
  for (int i = 0; i < kPaneCount; ++i)
    if (kPaneTable[size_t(i)].members >> position & 1u) return i;
  return -1;
}

// Share of the fitted span left free above and below the data.
inline constexpr double kPaneMarginShare = 0.05;
// Half the span given to data that is flat in the window.
inline constexpr double kFlatHalfSpan = 1.0;

// Pane `pane` of the stacked view: the visible series of the pane, under a left axis spanning
// their points in the bottom window with a margin. Nullopt when none of its series is visible
// (the pane folds away). With no points in the window the axis is the view's own.
std::optional<PaneView> StackedPane(const Chart& chart, int pane);

}  // namespace kalven6
