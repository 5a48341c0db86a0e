/*
 * Keeps the chart's image and compares the present state with what was last drawn to choose
 * between no drawing, a partial one and a full one. The view record tells whether anything but the
 * points changed, and the stored counts tell which points are new. Both are updated after a
 * drawing, so they describe what the image holds.
 */
#include "chart/qt/chart_canvas.h"

#include <algorithm>
#include <cmath>

namespace kalven6 {

namespace {

// Beside the new points, the columns whose drawing they can touch (wide pens, joined columns,
// columns whose edges snap to decimation blocks).
constexpr int kAppendReachPixels = 6;

}  // namespace

QRect ChartCanvas::appendedColumns(const Chart& chart, const PaneView& pane,
                                   const ChartGeometry& g) const {
  size_t from = SIZE_MAX, to = 0;
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    const size_t count = chart.store().series(pos).count();
    if (!pane.shown[pos] || count == counts_[pos]) continue;
    if (count < counts_[pos]) return g.plot;  // points went away without an edit: redraw all
    // Starts at the last point already drawn, because the line from it to the first new point is
    // missing too. Growing from 100 to 105 points gives samples 99 to 104.
    from = std::min(from, counts_[pos] == 0 ? 0 : counts_[pos] - 1);
    to = std::max(to, count - 1);
  }
  // The starting values, SIZE_MAX and 0, survive when no shown series grew.
  if (from > to) return {};
  const int left = int(std::floor(g.xToPixel(double(from)))) - kAppendReachPixels;
  const int right = int(std::ceil(g.xToPixel(double(to)))) + kAppendReachPixels;
  return QRect(QPoint(left, g.plot.top()), QPoint(right, g.plot.bottom())) & g.plot;
}

void ChartCanvas::remember(const Chart& chart, const View& view, std::vector<AxisTick> ticks) {
  view_ = view;
  for (int pos = 0; pos < kSeriesCount; ++pos) counts_[pos] = chart.store().series(pos).count();
  ticks_ = std::move(ticks);
  ++renders_;
}

void ChartCanvas::setColours(const ChartColours& colours) {
  // Sets are compared by address and kept by pointer, so a set must outlive its use here. Dropping
  // the view forces the next sync to draw everything.
  if (&colours == colours_) return;
  colours_ = &colours;
  view_.reset();
}

QRegion ChartCanvas::sync(const Chart& chart, QSize size) {
  return sync(chart, size, WholeChart(chart));
}

QRegion ChartCanvas::sync(const Chart& chart, QSize size, const PaneView& pane) {
  const View view{chart.store().editRevision(), chart.store().marksRevision(),
                  chart.view().bottom(), pane, size};
  const QRect area(QPoint(0, 0), size);
  const ChartGeometry g = ChartGeometry::For(area, chart, pane);
  if (!view_ || !(*view_ == view)) {
    // Opaque: the window copies it to the screen without blending.
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    PaintChart(image_, chart, pane, {}, *colours_);
    remember(chart, view, BottomTicks(g, chart));
    ++fullRenders_;
    return area;
  }
  QRegion changed = appendedColumns(chart, pane, g);
  // The counts stay as they were, so points appended outside the window are still taken as new by
  // a later sync.
  if (changed.isEmpty()) return {};
  std::vector<AxisTick> ticks = BottomTicks(g, chart);
  if (ticks != ticks_)
    changed +=
        QRect(area.left(), g.plot.bottom() + 1, area.width(), area.bottom() - g.plot.bottom());
  // Each rectangle is painted from the chart's present state over the old pixels.
  for (const QRect& r : changed) PaintChart(image_, chart, pane, r, *colours_);
  remember(chart, view, std::move(ticks));
  return changed;
}

}  // namespace kalven6
