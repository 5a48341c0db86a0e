// Draws the chart: plot area, left and bottom axes with their ticks, the visible series (lines
// and filled areas in their table colours), the operator's marks (a line across the plot in the
// marks' colour, its text at the top; marks at one sample listed down from there). A window holding
// more points than pixel columns is drawn from the series' min/max decimation, one vertical extent
// per column, so the cost follows the width in pixels, not the number of points; a sparser window
// goes through the same columns, each covering the rows its segments cross, so no pen is ever
// stroked.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "chart/chart.h"
#include "chart/qt/chart_colours.h"
#include "chart/stacked_panes.h"

class QImage;

namespace kalven6 {

// A series' colour as drawn: areas translucent by their transparency.
QColor SeriesColor(const SeriesDef& def);

// Where the axes put samples and values inside a widget of a given size.
struct ChartGeometry {
  static constexpr int kLeftAxisWidth = 46;
  static constexpr int kBottomAxisHeight = 18;
  static constexpr int kTopMargin = 3;

  QRect plot;
  AxisRange bottom;
  AxisRange left;
  bool timeTexts = true;  // the bottom axis carries the time texts below the plot

  static ChartGeometry For(const QRect& area, const Chart& chart);
  // One pane of the chart: its own left axis; without time texts the plot reaches nearly down to
  // the area's bottom.
  static ChartGeometry For(const QRect& area, const Chart& chart, const PaneView& pane);
  double xToPixel(double x) const;
  double yToPixel(double y) const;
  double pixelToX(double px) const;
  double pixelToY(double py) const;
  // Samples per pixel column.
  double samplesPerPixel() const;
};

// One tick of the bottom axis: its pixel column and its text (which names the date when
// `dated`).
struct AxisTick {
  int px;
  QString text;
  bool dated = false;
  bool operator==(const AxisTick&) const = default;
};
std::vector<AxisTick> BottomTicks(const ChartGeometry& g, const Chart& chart);

// Where each tick's text is drawn (its left edge; none: left out so that no text covers
// another), within the chart's width: the texts at the ends moved inward, never cut off.
std::vector<std::optional<int>> BottomTickTextLefts(const ChartGeometry& g,
                                                    const std::vector<AxisTick>& ticks,
                                                    const QFontMetrics& fm);

// Everything but the cursor and the zoom rectangle into the whole of `image` (Format_RGB32 or
// Format_ARGB32_Premultiplied, made Format_RGB32 when neither; every pixel comes out opaque),
// within `clip` only (the whole image when empty):
// the pixels inside `clip` come out as a whole drawing would have them, so a strip can be brought
// up to date alone. `colours`: the background, frame, grid and text, and how series must read on
// them.
void PaintChart(QImage& image, const Chart& chart, const QRect& clip = {},
                const ChartColours& colours = LightChartColours());
// The same for one pane: its left axis and series, its bottom axis with or without time texts.
void PaintChart(QImage& image, const Chart& chart, const PaneView& pane, const QRect& clip = {},
                const ChartColours& colours = LightChartColours());

}  // namespace kalven6
