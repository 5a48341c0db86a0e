#include "chart/qt/chart_painter.h"

#include <QPainter>
#include <QPolygonF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kalven6 {

namespace {

constexpr double kDenseColumnsFactor = 2.0;  // above 2 points per column, draw extents
constexpr int kBottomTickPixels = 130;
constexpr int kLeftTickPixels = 40;

double Span(const AxisRange& r) {
  return r.max > r.min ? r.max - r.min : 1.0;
}

QColor SeriesColor(const SeriesDef& def) {
  QColor c(def.r, def.g, def.b);
  if (def.kind != SeriesKind::Line) c.setAlpha(255 * (100 - def.transparencyPercent) / 100);
  return c;
}

// A tick step of 1, 2 or 5 times a power of ten, about `pixels` apart.
double NiceStep(double unitsPerPixel, int pixels) {
  const double raw = std::max(unitsPerPixel * pixels, 1e-9);
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * decade >= raw) return m * decade;
  return 10.0 * decade;
}

// Point range [first, last] worth drawing for the window, one beyond each edge.
struct PointSpan {
  int64_t first = 0;
  int64_t last = -1;
};

PointSpan VisiblePoints(const ChartSeries& s, const AxisRange& window) {
  const int64_t count = int64_t(s.count());
  PointSpan span;
  span.first = std::max<int64_t>(0, int64_t(std::floor(window.min)) - 1);
  span.last = std::min<int64_t>(count - 1, int64_t(std::ceil(window.max)) + 1);
  return span;
}

void PaintSparse(QPainter& p, const ChartGeometry& g, const ChartSeries& s, const SeriesDef& def,
                 PointSpan span) {
  QPolygonF line;
  line.reserve(int(span.last - span.first + 1) * 2 + 2);
  for (int64_t i = span.first; i <= span.last; ++i) {
    const QPointF pt(g.xToPixel(double(i)), g.yToPixel(s.y(size_t(i))));
    // Inverted stairs: the new value rises or falls at the previous point, then holds.
    if (def.kind == SeriesKind::AreaStairs && !line.isEmpty())
      line << QPointF(line.back().x(), pt.y());
    line << pt;
  }
  if (def.kind == SeriesKind::Line) {
    p.setPen(QPen(SeriesColor(def), def.lineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    return;
  }
  const double base = g.yToPixel(g.left.min);
  line << QPointF(line.back().x(), base) << QPointF(line.front().x(), base);
  p.setPen(Qt::NoPen);
  p.setBrush(SeriesColor(def));
  p.drawPolygon(line);
}

// Filled area down to the bottom of the axis, closed under each run of columns that have points.
void FillRun(QPainter& p, QPolygonF& run, double base) {
  if (run.isEmpty()) return;
  run << QPointF(run.back().x(), base) << QPointF(run.front().x(), base);
  p.drawPolygon(run);
  run.clear();
}

// Line: one vertical extent per pixel column, widened to meet its neighbour so the trace stays
// joined. Area: one polygon through the column maxima (long horizontal spans blend fast).
void PaintDense(QPainter& p, const ChartGeometry& g, const ChartSeries& s, const SeriesDef& def,
                std::vector<MinMax>& extents, QVector<QRect>& bars) {
  extents.resize(size_t(g.plot.width()));
  s.columnExtents(g.bottom.min, g.samplesPerPixel(), extents);
  p.setPen(Qt::NoPen);
  p.setBrush(SeriesColor(def));
  if (def.kind != SeriesKind::Line) {
    const double base = g.yToPixel(g.left.min);
    QPolygonF run;
    for (size_t c = 0; c < extents.size(); ++c) {
      if (extents[c].empty())
        FillRun(p, run, base);
      else
        run << QPointF(g.plot.left() + double(c), g.yToPixel(extents[c].hi));
    }
    FillRun(p, run, base);
    return;
  }
  bars.clear();
  const int width = std::max<int>(def.lineWidth, 1);
  int prevTop = 0, prevBottom = 0;
  bool joined = false;
  for (size_t c = 0; c < extents.size(); ++c) {
    const MinMax& m = extents[c];
    if (m.empty()) {
      joined = false;
      continue;
    }
    const int hiPx = int(std::lround(g.yToPixel(m.hi)));
    const int loPx = int(std::lround(g.yToPixel(m.lo)));
    const int top = joined ? std::min(hiPx, prevBottom) : hiPx;
    const int bottom = joined ? std::max(loPx, prevTop) : loPx;
    prevTop = hiPx;
    prevBottom = loPx;
    joined = true;
    const int x = g.plot.left() + int(c);
    bars.append(QRect(x - width / 2, top - width / 2, width, bottom - top + width));
  }
  p.drawRects(bars);
}

void PaintAxes(QPainter& p, const ChartGeometry& g, const Chart& chart) {
  p.setPen(QColor(128, 128, 128));
  p.setBrush(Qt::NoBrush);
  p.drawRect(g.plot.adjusted(0, 0, -1, -1));
  const QFontMetrics fm = p.fontMetrics();
  const QColor grid(225, 225, 225);
  const QColor text(0, 0, 0);

  // Left axis: raw values.
  const double yStep = NiceStep(Span(g.left) / std::max(g.plot.height(), 1), kLeftTickPixels);
  for (double y = std::ceil(g.left.min / yStep) * yStep; y <= g.left.max; y += yStep) {
    const int py = int(std::lround(g.yToPixel(y)));
    p.setPen(grid);
    p.drawLine(g.plot.left() + 1, py, g.plot.right() - 1, py);
    p.setPen(text);
    p.drawText(QRect(0, py - fm.height() / 2, ChartGeometry::kLeftAxisWidth - 3, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(y, 'f', 0));
  }

  // Bottom axis: the labels of the first visible series that carries them, else sample numbers.
  const ChartSeries* labelled = nullptr;
  for (int pos = 0; pos < kSeriesCount && !labelled; ++pos)
    if (chart.visible[pos] && chart.series(pos).hasLabels()) labelled = &chart.series(pos);
  const double xStep =
      std::max(1.0, NiceStep(Span(g.bottom) / std::max(g.plot.width(), 1), kBottomTickPixels));
  for (double x = std::ceil(g.bottom.min / xStep) * xStep; x <= g.bottom.max; x += xStep) {
    const int px = int(std::lround(g.xToPixel(x)));
    p.setPen(grid);
    p.drawLine(px, g.plot.top() + 1, px, g.plot.bottom() - 1);
    QString tick = QString::number(int64_t(x));
    if (labelled && x >= 0) {
      const std::string label = labelled->labelText(size_t(x));
      if (!label.empty()) tick = QString::fromStdString(label);
    }
    p.setPen(text);
    p.drawText(QRect(px - 60, g.plot.bottom() + 2, 120, ChartGeometry::kBottomAxisHeight - 2),
               Qt::AlignHCenter | Qt::AlignTop, tick);
  }
}

}  // namespace

ChartGeometry ChartGeometry::For(const QRect& area, const Chart& chart) {
  ChartGeometry g;
  g.plot = QRect(area.left() + kLeftAxisWidth, area.top() + kTopMargin,
                 std::max(area.width() - kLeftAxisWidth, 1),
                 std::max(area.height() - kTopMargin - kBottomAxisHeight, 1));
  g.bottom = chart.bottom;
  g.left = chart.left;
  return g;
}

double ChartGeometry::xToPixel(double x) const {
  return plot.left() + (x - bottom.min) / Span(bottom) * plot.width();
}

double ChartGeometry::yToPixel(double y) const {
  return plot.top() + (left.max - y) / Span(left) * plot.height();
}

double ChartGeometry::pixelToX(double px) const {
  return bottom.min + (px - plot.left()) / plot.width() * Span(bottom);
}

double ChartGeometry::pixelToY(double py) const {
  return left.max - (py - plot.top()) / plot.height() * Span(left);
}

double ChartGeometry::samplesPerPixel() const {
  return Span(bottom) / plot.width();
}

void PaintChart(QPainter& painter, const QRect& area, const Chart& chart) {
  const ChartGeometry g = ChartGeometry::For(area, chart);
  painter.fillRect(area, Qt::white);
  PaintAxes(painter, g, chart);
  painter.save();
  painter.setClipRect(g.plot.adjusted(1, 1, -1, -1));
  QVector<QRect> bars;
  bars.reserve(g.plot.width());
  std::vector<MinMax> extents;
  const bool dense = g.samplesPerPixel() > kDenseColumnsFactor;
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    if (!chart.visible[pos]) continue;
    const ChartSeries& s = chart.series(pos);
    const PointSpan span = VisiblePoints(s, g.bottom);
    if (span.last < span.first) continue;
    if (dense)
      PaintDense(painter, g, s, chart.seriesDef(pos), extents, bars);
    else
      PaintSparse(painter, g, s, chart.seriesDef(pos), span);
  }
  painter.restore();
}

}  // namespace kalven6
