#include "chart/qt/chart_painter.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/tick_labels.h"

namespace kalven6 {

namespace {

constexpr double kDenseColumnsFactor = 2.0;  // above 2 points per column, draw extents
constexpr int kBottomTickPixels = 130;
constexpr int kLeftTickPixels = 40;
// Drawing reaches this far beside a point (wide pens, their caps and joins, joined columns): a
// clipped drawing takes the points and columns this far outside its clip as well.
constexpr int kReachPixels = 6;

double Span(const AxisRange& r) {
  return r.max > r.min ? r.max - r.min : 1.0;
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

// The sample range a clipped drawing needs: what lies within reach of the clip's columns.
AxisRange ClipWindow(const ChartGeometry& g, const QRect& clip) {
  const AxisRange within{g.pixelToX(clip.left() - kReachPixels),
                         g.pixelToX(clip.right() + 1 + kReachPixels)};
  return {std::max(g.bottom.min, within.min), std::min(g.bottom.max, within.max)};
}

// Pixel columns [first, last) of the plot a clipped drawing needs.
struct ColumnSpan {
  int first = 0;
  int last = 0;
};

ColumnSpan ClipColumns(const ChartGeometry& g, const QRect& clip) {
  return {std::max(0, clip.left() - g.plot.left() - kReachPixels),
          std::min(g.plot.width(), clip.right() + 1 - g.plot.left() + kReachPixels)};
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

// Rectangles written straight into the image's rows, within a clip: opaque colours replace the
// pixels, translucent ones are laid over them. The painter sets up a span per row of every
// rectangle and hands long runs of spans to worker threads, which for the one-pixel-wide columns
// of sixteen series over a whole day was most of a whole drawing.
class ColumnWriter {
 public:
  ColumnWriter(QImage& image, const QRect& clip)
      : bits_(image.bits()), stride_(image.bytesPerLine()), clip_(clip & image.rect()) {}

  // `colour` premultiplied.
  void fill(const QRect& bar, QRgb colour) const {
    const QRect r = bar & clip_;
    const uint keep = 255 - qAlpha(colour);
    QRgb under = 0, over = colour;  // Over(colour, keep, 0) is the colour itself
    for (int y = r.top(); y <= r.bottom(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_) + r.left();
      if (keep == 0) {
        std::fill(row, row + r.width(), colour);
        continue;
      }
      for (QRgb* px = row; px != row + r.width(); ++px) {
        // Mostly the same background pixel after pixel: blend each distinct one once.
        if (*px != under) {
          under = *px;
          over = Over(colour, keep, under);
        }
        *px = over;
      }
    }
  }

 private:
  static QRgb Over(QRgb colour, uint keep, QRgb under) {
    const auto part = [keep](uint c) {
      const uint t = c * keep + 128;
      return (t + (t >> 8)) >> 8;
    };
    return qRgba(qRed(colour) + part(qRed(under)), qGreen(colour) + part(qGreen(under)),
                 qBlue(colour) + part(qBlue(under)), qAlpha(colour) + part(qAlpha(under)));
  }

  uchar* bits_;
  qsizetype stride_;
  QRect clip_;
};

// Line: one vertical extent per pixel column, widened to meet its neighbour so the trace stays
// joined. Area: each column filled from its maximum down to the bottom of the axis.
void PaintDense(const ColumnWriter& columnsOut, const ChartGeometry& g, const ChartSeries& s,
                const SeriesDef& def, ColumnSpan columns, std::vector<MinMax>& extents) {
  extents.resize(size_t(std::max(columns.last - columns.first, 0)));
  s.columnExtents(g.bottom.min, g.samplesPerPixel(), size_t(columns.first), extents);
  const int left = g.plot.left() + columns.first;
  const QRgb colour = qPremultiply(SeriesColor(def).rgba());
  if (def.kind != SeriesKind::Line) {
    const int base = int(std::lround(g.yToPixel(g.left.min)));
    for (size_t c = 0; c < extents.size(); ++c) {
      if (extents[c].empty()) continue;
      const int x = left + int(c);
      const int top = int(std::lround(g.yToPixel(extents[c].hi)));
      columnsOut.fill(QRect(QPoint(x, top), QPoint(x, base - 1)), colour);
    }
    return;
  }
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
    const int x = left + int(c);
    columnsOut.fill(QRect(x - width / 2, top - width / 2, width, bottom - top + width), colour);
  }
}

void PaintAxes(QPainter& p, const ChartGeometry& g, const Chart& chart, const QRect& clip) {
  p.setPen(QColor(128, 128, 128));
  p.setBrush(Qt::NoBrush);
  p.drawRect(g.plot.adjusted(0, 0, -1, -1));
  const QFontMetrics fm = p.fontMetrics();
  const QColor grid(225, 225, 225);
  const QColor text(0, 0, 0);
  const auto drawText = [&](const QRect& r, int flags, const QString& t) {
    if (!r.intersects(clip)) return;
    p.setPen(text);
    p.drawText(r, flags, t);
  };

  // Left axis: raw values.
  const double yStep = NiceStep(Span(g.left) / std::max(g.plot.height(), 1), kLeftTickPixels);
  for (double y = std::ceil(g.left.min / yStep) * yStep; y <= g.left.max; y += yStep) {
    const int py = int(std::lround(g.yToPixel(y)));
    p.setPen(grid);
    p.drawLine(g.plot.left() + 1, py, g.plot.right() - 1, py);
    drawText(QRect(0, py - fm.height() / 2, ChartGeometry::kLeftAxisWidth - 3, fm.height()),
             Qt::AlignRight | Qt::AlignVCenter, QString::number(y, 'f', 0));
  }

  for (const AxisTick& tick : BottomTicks(g, chart)) {
    p.setPen(grid);
    p.drawLine(tick.px, g.plot.top() + 1, tick.px, g.plot.bottom() - 1);
    drawText(QRect(tick.px - 60, g.plot.bottom() + 2, 120, ChartGeometry::kBottomAxisHeight - 2),
             Qt::AlignHCenter | Qt::AlignTop, tick.text);
  }
}

}  // namespace

QColor SeriesColor(const SeriesDef& def) {
  QColor c(def.r, def.g, def.b);
  if (def.kind != SeriesKind::Line) c.setAlpha(255 * (100 - def.transparencyPercent) / 100);
  return c;
}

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

std::vector<AxisTick> BottomTicks(const ChartGeometry& g, const Chart& chart) {
  std::vector<AxisTick> ticks;
  const double xStep =
      std::max(1.0, NiceStep(Span(g.bottom) / std::max(g.plot.width(), 1), kBottomTickPixels));
  for (double x = std::ceil(g.bottom.min / xStep) * xStep; x <= g.bottom.max; x += xStep)
    ticks.push_back({int(std::lround(g.xToPixel(x))),
                     QString::fromStdString(BottomTickText(chart, int64_t(x)))});
  return ticks;
}

void PaintChart(QImage& image, const Chart& chart, const QRect& clip) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  const QRect area = image.rect();
  const ChartGeometry g = ChartGeometry::For(area, chart);
  const QRect region = clip.isEmpty() ? area : clip & area;
  const QRect plotInside = g.plot.adjusted(1, 1, -1, -1);
  // Taken before the painter starts: the rows are written while it paints.
  const ColumnWriter columnsOut(image, region & plotInside);
  QPainter painter(&image);
  painter.setClipRect(region);
  painter.fillRect(region, Qt::white);
  PaintAxes(painter, g, chart, region);
  painter.setClipRect(plotInside, Qt::IntersectClip);
  std::vector<MinMax> extents;
  const bool dense = g.samplesPerPixel() > kDenseColumnsFactor;
  const AxisRange window = ClipWindow(g, region);
  const ColumnSpan columns = ClipColumns(g, region);
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    if (!chart.visible[pos]) continue;
    const ChartSeries& s = chart.series(pos);
    const PointSpan span = VisiblePoints(s, window);
    if (span.last < span.first) continue;
    if (dense)
      PaintDense(columnsOut, g, s, chart.seriesDef(pos), columns, extents);
    else
      PaintSparse(painter, g, s, chart.seriesDef(pos), span);
  }
}

}  // namespace kalven6
