#include "chart/qt/chart_painter.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/label_layout.h"
#include "chart/settling_ranges.h"
#include "chart/tick_labels.h"

namespace kalven6 {

namespace {

constexpr double kDenseColumnsFactor = 2.0;  // above 2 points per column, draw extents
constexpr int kBottomTickPixels = 130;
constexpr int kLeftTickPixels = 40;
constexpr int kMarkTextPixels = 160;  // a mark's text is cut short beyond this
constexpr int kMarkRows = 4;          // marks' texts stagger down at most this many rows
constexpr int kLabelGap = 8;          // pixels kept free between two texts
// Drawing reaches this far beside a point (wide pens, their caps and joins, joined columns): a
// clipped drawing takes the points and columns this far outside its clip as well.
constexpr int kReachPixels = 6;

double Span(const AxisRange& r) {
  return r.max > r.min ? r.max - r.min : 1.0;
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

// The rows one pixel column of a series covers, in pixel coordinates: `lo` the top (the smallest
// y), `hi` the bottom.
using ColumnRows = MinMax;

// Rectangles written straight into the image's rows, within a clip: opaque colours replace the
// pixels, translucent ones are laid over them. Every series is drawn as such column bars: the
// painter's own stroking of wide pens and its span set-up per rectangle (handed to worker threads
// for long runs) cost many times more.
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

// The series' points in pixels; an inverted stair rises or falls at the previous point, then
// holds.
std::vector<QPointF> PixelPoints(const ChartGeometry& g, const ChartSeries& s, SeriesKind kind,
                                 PointSpan span) {
  std::vector<QPointF> line;
  line.reserve(size_t(span.last - span.first + 1) * 2);
  for (int64_t i = span.first; i <= span.last; ++i) {
    const QPointF pt(g.xToPixel(double(i)), g.yToPixel(s.y(size_t(i))));
    if (kind == SeriesKind::AreaStairs && !line.empty()) line.emplace_back(line.back().x(), pt.y());
    line.push_back(pt);
  }
  return line;
}

// A line through few points, column by column: within each column the rows its segments cross,
// less half a pixel at either end (never past the row at the column's middle), so a gentle slope
// is one pixel high per column and a steep one covers its rows without overlap.
void SparseLineColumns(const std::vector<QPointF>& line, int left, ColumnSpan columns,
                       std::vector<ColumnRows>& rows) {
  const auto addPart = [&](int column, double ya, double yb, double yMiddle) {
    ColumnRows& r = rows[size_t(column - columns.first)];
    r.add(std::min(yMiddle, std::min(ya, yb) + 0.5));
    r.add(std::max(yMiddle, std::max(ya, yb) - 0.5));
  };
  if (line.size() == 1) {
    const int column = int(std::floor(line[0].x())) - left;
    if (column >= columns.first && column < columns.last)
      addPart(column, line[0].y(), line[0].y(), line[0].y());
    return;
  }
  for (size_t k = 1; k < line.size(); ++k) {
    const QPointF a = line[k - 1], b = line[k];
    const double slope = (b.y() - a.y()) / (b.x() - a.x());
    const auto yAt = [&](double x) { return a.y() + slope * (x - a.x()); };
    const int from = std::max(int(std::floor(a.x())) - left, columns.first);
    const int to = std::min(int(std::floor(b.x())) - left, columns.last - 1);
    for (int c = from; c <= to; ++c) {
      const double x0 = std::max(a.x(), double(left + c));
      const double x1 = std::min(b.x(), double(left + c + 1));
      addPart(c, yAt(x0), yAt(x1), yAt(std::clamp(left + c + 0.5, x0, x1)));
    }
  }
}

// An area through few points, column by column: filled below the outline where it crosses the
// column's middle, as a polygon fill takes the pixels whose centres lie inside.
void SparseAreaColumns(const std::vector<QPointF>& line, int left, ColumnSpan columns,
                       std::vector<ColumnRows>& rows) {
  for (size_t k = 1; k < line.size(); ++k) {
    const QPointF a = line[k - 1], b = line[k];
    if (b.x() <= a.x()) continue;  // a stair's riser covers no column middle
    const double slope = (b.y() - a.y()) / (b.x() - a.x());
    const int from = std::max(int(std::ceil(a.x() - 0.5)) - left, columns.first);
    const int to = std::min(int(std::ceil(b.x() - 0.5)) - left, columns.last);
    for (int c = from; c < to; ++c)
      rows[size_t(c - columns.first)].add(a.y() + slope * (left + c + 0.5 - a.x()));
  }
}

// Many points per column: the column's extent from the series' decimation.
void DenseColumns(const ChartGeometry& g, const ChartSeries& s, ColumnSpan columns,
                  std::vector<MinMax>& extents, std::vector<ColumnRows>& rows) {
  extents.resize(rows.size());
  s.columnExtents(g.bottom.min, g.samplesPerPixel(), size_t(columns.first), extents);
  for (size_t c = 0; c < rows.size(); ++c) {
    if (extents[c].empty()) continue;
    rows[c].add(g.yToPixel(extents[c].hi));
    rows[c].add(g.yToPixel(extents[c].lo));
  }
}

// Line: each column's rows widened by the pen on every side; `join` stretches a column to meet its
// neighbour so a decimated trace stays whole. Area: each column filled from its top down to the
// bottom of the axis. Rows far outside the plot are taken at its edge: the same pixels show, and a
// value far off a tightly zoomed axis cannot overflow a pixel number.
void FillColumns(const ColumnWriter& columnsOut, const ChartGeometry& g, const SeriesDef& def,
                 const ChartColours& colours, ColumnSpan columns,
                 const std::vector<ColumnRows>& rows, bool join) {
  const int left = g.plot.left() + columns.first;
  const QRgb colour = qPremultiply(ReadableOn(SeriesColor(def), colours).rgba());
  const int width = std::max<int>(def.lineWidth, 1);
  const double above = g.plot.top() - width - 1.0, below = g.plot.bottom() + width + 1.0;
  const auto row = [&](double y) { return int(std::lround(std::clamp(y, above, below))); };
  if (def.kind != SeriesKind::Line) {
    const int base = row(g.yToPixel(g.left.min));
    for (size_t c = 0; c < rows.size(); ++c) {
      if (rows[c].empty()) continue;
      const int x = left + int(c);
      columnsOut.fill(QRect(QPoint(x, row(rows[c].lo)), QPoint(x, base - 1)), colour);
    }
    return;
  }
  int prevTop = 0, prevBottom = 0;
  bool joined = false;
  for (size_t c = 0; c < rows.size(); ++c) {
    if (rows[c].empty()) {
      joined = false;
      continue;
    }
    const int topPx = row(rows[c].lo);
    const int bottomPx = row(rows[c].hi);
    const int top = joined ? std::min(topPx, prevBottom) : topPx;
    const int bottom = joined ? std::max(bottomPx, prevTop) : bottomPx;
    prevTop = topPx;
    prevBottom = bottomPx;
    joined = join;
    const int x = left + int(c);
    columnsOut.fill(QRect(x - width / 2, top - width / 2, width, bottom - top + width), colour);
  }
}

void PaintAxes(QPainter& p, const ChartGeometry& g, const Chart& chart, const ChartColours& colours,
               const QRect& clip) {
  p.setPen(colours.frame);
  p.setBrush(Qt::NoBrush);
  p.drawRect(g.plot.adjusted(0, 0, -1, -1));
  const QFontMetrics fm = p.fontMetrics();
  const QColor& grid = colours.grid;
  const QColor& text = colours.text;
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

  const std::vector<AxisTick> ticks = BottomTicks(g, chart);
  const std::vector<std::optional<int>> lefts = BottomTickTextLefts(g, ticks, fm);
  for (size_t i = 0; i < ticks.size(); ++i) {
    const AxisTick& tick = ticks[i];
    p.setPen(grid);
    p.drawLine(tick.px, g.plot.top() + 1, tick.px, g.plot.bottom() - 1);
    if (g.timeTexts && lefts[i])
      drawText(QRect(*lefts[i], g.plot.bottom() + 2, fm.horizontalAdvance(tick.text) + 1,
                     ChartGeometry::kBottomAxisHeight - 2),
               Qt::AlignLeft | Qt::AlignTop, tick.text);
  }
}

// The marks within the window, over the series: a line each and its text beside it at the top of
// the plot, on a veil of the background so the series under it do not hide it.
void PaintMarks(QPainter& p, const ChartGeometry& g, const std::vector<ChartMark>& marks,
                const ChartColours& colours) {
  const auto byFirst = [](const ChartMark& m, double x) { return double(m.sample) < x; };
  auto mark = std::lower_bound(marks.begin(), marks.end(), std::floor(g.bottom.min), byFirst);
  const QFontMetrics fm = p.fontMetrics();
  QColor veil = colours.background;
  veil.setAlpha(200);
  struct Shown {
    int px;
    QString text;
  };
  std::vector<Shown> shown;
  std::vector<MarkLabel> labels;
  p.setPen(colours.mark);
  for (; mark != marks.end() && double(mark->sample) <= g.bottom.max; ++mark) {
    const int px = int(std::lround(g.xToPixel(double(mark->sample))));
    p.drawLine(px, g.plot.top() + 1, px, g.plot.bottom() - 1);
    if (mark->text.empty()) continue;
    shown.push_back(
        {px, fm.elidedText(QString::fromStdString(mark->text), Qt::ElideRight, kMarkTextPixels)});
    labels.push_back({px + 3, fm.horizontalAdvance(shown.back().text) + 4});
  }
  // Texts that would cover one another go a row lower; those with no row free are left out.
  const int rows = std::clamp((g.plot.height() - 4) / std::max(fm.height(), 1) / 2, 1, kMarkRows);
  const std::vector<std::optional<int>> placed = StaggerMarkLabels(labels, rows, kLabelGap);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!placed[i]) continue;
    const QRect box(labels[i].left, g.plot.top() + 2 + *placed[i] * fm.height(), labels[i].width,
                    fm.height());
    p.fillRect(box, veil);
    p.drawText(box, Qt::AlignCenter, shown[i].text);
  }
}

// A light band behind the samples taken while the filters settled, under the grid and the series,
// so what is left out of the night's figures shows without hiding it.
void PaintSettling(QPainter& p, const ChartGeometry& g, const SeriesStore& store,
                   const QColor& colour) {
  const int64_t newest = int64_t(store.series(PosSeries16).count());
  const int64_t from = std::max<int64_t>(int64_t(std::floor(g.bottom.min)), 0);
  for (const SampleRange& range : SettlingRanges(store, from)) {
    if (double(range.first) > g.bottom.max) break;
    const double left = g.xToPixel(double(range.first));
    const double right = g.xToPixel(double(std::min(range.end, newest)));
    if (right <= left) continue;
    p.fillRect(QRectF(left, g.plot.top(), right - left, g.plot.height()), colour);
  }
}

}  // namespace

QColor SeriesColor(const SeriesDef& def) {
  QColor c(def.r, def.g, def.b);
  if (def.kind != SeriesKind::Line) c.setAlpha(255 * (100 - def.transparencyPercent) / 100);
  return c;
}

ChartGeometry ChartGeometry::For(const QRect& area, const Chart& chart) {
  return For(area, chart, WholeChart(chart));
}

ChartGeometry ChartGeometry::For(const QRect& area, const Chart& chart, const PaneView& pane) {
  ChartGeometry g;
  const int below = pane.timeTexts ? kBottomAxisHeight : kTopMargin;
  g.plot = QRect(area.left() + kLeftAxisWidth, area.top() + kTopMargin,
                 std::max(area.width() - kLeftAxisWidth, 1),
                 std::max(area.height() - kTopMargin - below, 1));
  g.bottom = chart.view().bottom();
  g.left = pane.left;
  g.timeTexts = pane.timeTexts;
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
  const double apart = Span(g.bottom) / std::max(g.plot.width(), 1) * kBottomTickPixels;
  for (const BottomTick& tick : BottomTicksOf(chart, g.bottom, apart))
    ticks.push_back(
        {int(std::lround(g.xToPixel(tick.x))), QString::fromStdString(tick.text), tick.dated});
  return ticks;
}

std::vector<std::optional<int>> BottomTickTextLefts(const ChartGeometry& g,
                                                    const std::vector<AxisTick>& ticks,
                                                    const QFontMetrics& fm) {
  std::vector<AxisLabel> labels;
  for (const AxisTick& tick : ticks)
    labels.push_back({tick.px, fm.horizontalAdvance(tick.text) + 1, tick.dated});
  // Under the left axis too, up to the chart's left edge; no further right than the plot.
  return PlaceAxisLabels(labels, g.plot.left() - ChartGeometry::kLeftAxisWidth, g.plot.right() + 1,
                         kLabelGap);
}

void PaintChart(QImage& image, const Chart& chart, const QRect& clip, const ChartColours& colours) {
  PaintChart(image, chart, WholeChart(chart), clip, colours);
}

void PaintChart(QImage& image, const Chart& chart, const PaneView& pane, const QRect& clip,
                const ChartColours& colours) {
  if (image.format() != QImage::Format_RGB32 &&
      image.format() != QImage::Format_ARGB32_Premultiplied)
    image.convertTo(QImage::Format_RGB32);
  const QRect area = image.rect();
  const ChartGeometry g = ChartGeometry::For(area, chart, pane);
  const QRect region = clip.isEmpty() ? area : clip & area;
  const QRect plotInside = g.plot.adjusted(1, 1, -1, -1);
  QPainter painter(&image);
  painter.setClipRect(region);
  painter.fillRect(region, colours.background);
  painter.save();
  painter.setClipRect(region & plotInside);
  PaintSettling(painter, g, chart.store(), colours.settling);
  painter.restore();
  PaintAxes(painter, g, chart, colours, region);
  painter.end();
  // The series are written straight into the rows, over the grid.
  const ColumnWriter columnsOut(image, region & plotInside);
  std::vector<MinMax> extents;
  const bool dense = g.samplesPerPixel() > kDenseColumnsFactor;
  const AxisRange window = ClipWindow(g, region);
  const ColumnSpan columns = ClipColumns(g, region);
  std::vector<ColumnRows> rows;
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    if (!pane.shown[pos]) continue;
    const ChartSeries& s = chart.store().series(pos);
    const PointSpan span = VisiblePoints(s, window);
    if (span.last < span.first) continue;
    const SeriesDef& def = chart.store().seriesDef(pos);
    rows.assign(size_t(std::max(columns.last - columns.first, 0)), ColumnRows{});
    if (dense) {
      DenseColumns(g, s, columns, extents, rows);
    } else {
      const std::vector<QPointF> line = PixelPoints(g, s, def.kind, span);
      if (def.kind == SeriesKind::Line)
        SparseLineColumns(line, g.plot.left(), columns, rows);
      else
        SparseAreaColumns(line, g.plot.left(), columns, rows);
    }
    FillColumns(columnsOut, g, def, colours, columns, rows, dense);
  }
  painter.begin(&image);
  painter.setClipRect(region & plotInside);
  PaintMarks(painter, g, chart.store().marks(), colours);
}

}  // namespace kalven6
