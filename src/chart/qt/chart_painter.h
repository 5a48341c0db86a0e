// Draws the chart: plot area, left and bottom axes with their ticks, the visible series (lines
// and filled areas in their table colours). A window holding more points than pixel columns is
// drawn from the series' min/max decimation, one vertical extent per column, so the cost follows
// the width in pixels, not the number of points.
#pragma once

#include <QPointF>
#include <QRect>

#include "chart/chart.h"

class QPainter;

namespace kalven6 {

// Where the axes put samples and values inside a widget of a given size.
struct ChartGeometry {
  static constexpr int kLeftAxisWidth = 46;
  static constexpr int kBottomAxisHeight = 18;
  static constexpr int kTopMargin = 3;

  QRect plot;
  AxisRange bottom;
  AxisRange left;

  static ChartGeometry For(const QRect& area, const Chart& chart);
  double xToPixel(double x) const;
  double yToPixel(double y) const;
  double pixelToX(double px) const;
  double pixelToY(double py) const;
  // Samples per pixel column.
  double samplesPerPixel() const;
};

// Everything but the cursor and the zoom rectangle.
void PaintChart(QPainter& painter, const QRect& area, const Chart& chart);

}  // namespace kalven6
