/*
 * Draws a range of epochs in layers. PaintOverview finds the area right of the strip names, has
 * Columns sum the epochs up into at most one column per device pixel, and turns the sums into two
 * small images stretched over the strips. Position names, separators, marks, strip names and the
 * frame then go on top. OverviewEpochsArea and OverviewStripArea hold the geometry, so a caller
 * that maps a point to an epoch gets the same layout as the painting.
 */
#include "chart/qt/overview_painter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kalven6 {

namespace {

// Okabe-Ito colours, told apart with the common colour-vision deficiencies; their yellow is left
// out (it vanishes on white).
constexpr std::array<QRgb, kPositionCount> kPositionColours = {
    qRgb(230, 159, 0),   qRgb(86, 180, 233), qRgb(0, 158, 115),
    qRgb(204, 121, 167), qRgb(0, 114, 178),  qRgb(213, 94, 0)};

struct StripColours {
  QColor movement, rem, gap, inactive;
};

// Lightness runs from 0 to 255, so 128 parts dark backgrounds, which get the brighter set, from
// light ones.
StripColours StripColoursOn(const QColor& background) {
  if (background.lightness() < 128)
    return {QColor(255, 150, 70), QColor(205, 160, 255), QColor(255, 90, 90),
            QColor(120, 160, 220)};
  return {QColor(217, 95, 2), QColor(118, 42, 131), QColor(215, 25, 28), QColor(90, 125, 175)};
}

// One pixel column: the epochs under it summed up.
struct Column {
  double movement = 0.0;                          // the most
  double rem = 0.0;                               // the highest mean
  BodyPosition position = BodyPosition::Unknown;  // the most common
  bool gap = false;                               // any
  bool inactive = false;                          // at least half
};

// Column c ends where column c + 1 starts, so no epoch is lost or counted twice: 10 epochs over 4
// columns start at 0, 2, 5 and 7. The caller passes no more columns than epochs, so each column
// covers at least one.
std::vector<Column> Columns(const OverviewPicture& picture, int64_t count, int columns) {
  const std::vector<Epoch>& epochs = picture.epochs->epochs();
  const int64_t stored = int64_t(epochs.size());
  std::vector<Column> out(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    const int64_t lo = picture.firstEpoch + c * count / columns;
    const int64_t hi = picture.firstEpoch + (c + 1) * count / columns;
    Column& col = out[size_t(c)];
    std::array<int, kPositionCount> positions{};
    int inactive = 0;
    // The range may reach beyond the stored epochs; a column with none under it keeps its defaults
    // and stays blank.
    for (int64_t e = std::max<int64_t>(lo, 0); e < std::min(hi, stored); ++e) {
      const Epoch& epoch = epochs[size_t(e)];
      col.gap = col.gap || epoch.hasGap();
      inactive += epoch.inactive ? 1 : 0;
      // An epoch without samples still counts for gaps and inactivity, but has no movement, REM or
      // position to add.
      if (epoch.samples == 0) continue;
      col.movement = std::max(col.movement, epoch.movement());
      col.rem = std::max(col.rem, epoch.remMean());
      const BodyPosition p = epoch.position();
      // Unknown epochs do not vote, so a single known one is enough to give the column its
      // position.
      if (p != BodyPosition::Unknown) ++positions[size_t(p)];
    }
    // Measured against the column's full width, stored or not: of 5 epochs 3 inactive ones are
    // enough (6 >= 5), 2 are not (4 < 5).
    col.inactive = 2 * inactive >= hi - lo && inactive > 0;
    // Of equally common positions the first in BodyPosition order wins.
    const auto most = std::max_element(positions.begin(), positions.end());
    if (*most > 0) col.position = BodyPosition(most - positions.begin());
  }
  return out;
}

// Blends each channel linearly: 255 towards 118 at t = 0.5 gives 187. Needs t within 0 to 1, or a
// channel could leave its range.
QColor Mix(const QColor& from, const QColor& to, double t) {
  const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

// Inside a strip, clear of the lines between strips.
QRectF Inner(const QRectF& strip) {
  // A strip of 6 units or less would lose a third or more of its height to the margins, so it
  // keeps all of it.
  return strip.height() > 6 ? strip.adjusted(0, 1, 0, -1) : strip;
}

QString PositionText(const OverviewPicture& picture, BodyPosition position) {
  const QString& name = picture.positionNames[size_t(position)];
  return name.isEmpty() ? QString::fromUtf8(PositionCode(position)) : name;
}

// The name of each run of one position over columns, where it fits.
void PaintPositionNames(QPainter& painter, const QRectF& strip, const std::vector<Column>& columns,
                        const OverviewPicture& picture) {
  // Measured for the painter's device, as text widths differ between a screen and a PDF page.
  const QFontMetricsF metrics(painter.font(), painter.device());
  if (metrics.height() > strip.height() + 2) return;
  // Texts measured once: a week holds hundreds of runs, most too narrow for any.
  std::array<QString, kPositionCount> texts;
  std::array<double, kPositionCount> widths{};
  for (int p = 0; p < kPositionCount; ++p) {
    texts[size_t(p)] = PositionText(picture, BodyPosition(p));
    // The text is drawn centred, so the extra 4 leave about 2 units free on either side.
    widths[size_t(p)] = metrics.horizontalAdvance(texts[size_t(p)]) + 4;
  }
  const double step = strip.width() / double(columns.size());
  size_t start = 0;
  // Goes one step past the last column to close the final run: for positions A A B, c = 2 closes
  // columns 0 to 1 and c = 3 closes column 2.
  for (size_t c = 1; c <= columns.size(); ++c) {
    if (c < columns.size() && columns[c].position == columns[start].position) continue;
    const BodyPosition p = columns[start].position;
    const QRectF run(strip.left() + double(start) * step, strip.top(), double(c - start) * step,
                     strip.height());
    // Moves on before the skips below; otherwise a run left without a name would be joined to the
    // next one.
    start = c;
    if (p == BodyPosition::Unknown) continue;
    if (widths[size_t(p)] > run.width()) continue;
    const QColor fill = OverviewPositionColour(p);
    painter.setPen(ContrastRatio(fill, Qt::black) >= ContrastRatio(fill, Qt::white) ? Qt::black
                                                                                    : Qt::white);
    painter.drawText(run, Qt::AlignCenter, texts[size_t(p)]);
  }
}

}  // namespace

QString OverviewStripName(OverviewStrip strip) {
  // In the order of OverviewStrip, whose value is the index. The texts are only marked here and
  // looked up on each call, so a translator installed later takes effect.
  static const char* const kNames[kOverviewStripCount] = {
      QT_TRANSLATE_NOOP("OverviewPainter", "Движение"), QT_TRANSLATE_NOOP("OverviewPainter", "REM"),
      QT_TRANSLATE_NOOP("OverviewPainter", "Положение"),
      QT_TRANSLATE_NOOP("OverviewPainter", "Пропуски"),
      QT_TRANSLATE_NOOP("OverviewPainter", "Покой")};
  return QCoreApplication::translate("OverviewPainter", kNames[int(strip)]);
}

QColor OverviewPositionColour(BodyPosition position) {
  // Unknown has no entry in the colour table, so it must return before the lookup.
  if (position == BodyPosition::Unknown) return QColor(Qt::transparent);
  return QColor(kPositionColours[size_t(position)]);
}

QRectF OverviewEpochsArea(const QRectF& area, const OverviewPicture& picture,
                          const QFontMetricsF& metrics) {
  double names = 0.0;
  if (picture.stripNames) {
    for (int s = 0; s < kOverviewStripCount; ++s)
      names = std::max(names, metrics.horizontalAdvance(OverviewStripName(OverviewStrip(s))));
    names = std::ceil(names + metrics.averageCharWidth());
  }
  // Names wider than the area leave an empty rectangle at its right edge rather than a negative
  // width; PaintOverview then draws no columns.
  return area.adjusted(std::min(names, area.width()), 0, 0, 0);
}

QRectF OverviewStripArea(const QRectF& area, OverviewStrip strip) {
  // The strip's enum value is its place from the top: in an area 100 high, Position (2) takes 40
  // to 60.
  const double h = area.height() / kOverviewStripCount;
  return QRectF(area.left(), area.top() + h * int(strip), area.width(), h);
}

// Without epochs, or with an empty range, the background, separators, names and frame are still
// painted. The painter's pen and brush are restored at the end.
void PaintOverview(QPainter& painter, const QRectF& area, const OverviewPicture& picture) {
  const ChartColours& colours = picture.colours ? *picture.colours : LightChartColours();
  const StripColours strip = StripColoursOn(colours.background);
  painter.save();
  painter.fillRect(area, colours.background);
  const QRectF epochsArea =
      OverviewEpochsArea(area, picture, QFontMetricsF(painter.font(), painter.device()));
  const int64_t count = picture.endEpoch - picture.firstEpoch;
  // Counted in device pixels, so a scaled painter gets its full detail: 30000 epochs over 1200.6
  // pixels make 1200 columns, while 300 epochs make only 300.
  const double devicePixels = painter.deviceTransform().mapRect(epochsArea).width();
  const int columns = int(std::clamp<double>(std::floor(devicePixels), 0.0, double(count)));
  if (picture.epochs && columns > 0) {
    const std::vector<Column> cols = Columns(picture, count, columns);
    const double remFull =
        picture.remFull > 0.0 ? picture.remFull
                              : RemScaleFull(*picture.epochs, picture.firstEpoch, picture.endEpoch);

    // The four colour strips as rows of one image, each stretched over its strip.
    enum Row { RemRow, PositionRow, GapRow, InactiveRow, RowCount };
    QImage rows(columns, RowCount, QImage::Format_RGB32);
    // Pixels not set below stay background, which is how an unknown position or a column without a
    // gap shows.
    rows.fill(colours.background);
    const QRgb gap = strip.gap.rgb(), inactive = strip.inactive.rgb();
    for (int c = 0; c < columns; ++c) {
      const Column& col = cols[size_t(c)];
      // Guards the division; a REM mean above full scale is capped at the full colour.
      if (remFull > 0.0)
        rows.setPixel(c, RemRow,
                      Mix(colours.background, strip.rem, std::min(col.rem / remFull, 1.0)).rgb());
      if (col.position != BodyPosition::Unknown)
        rows.setPixel(c, PositionRow, kPositionColours[size_t(col.position)]);
      if (col.gap) rows.setPixel(c, GapRow, gap);
      if (col.inactive) rows.setPixel(c, InactiveRow, inactive);
    }
    const std::pair<OverviewStrip, Row> rowStrips[] = {{OverviewStrip::Rem, RemRow},
                                                       {OverviewStrip::Position, PositionRow},
                                                       {OverviewStrip::Gaps, GapRow},
                                                       {OverviewStrip::Inactivity, InactiveRow}};
    for (const auto& [s, row] : rowStrips)
      painter.drawImage(Inner(OverviewStripArea(epochsArea, s)), rows, QRectF(0, row, columns, 1));

    // Movement as bars from the strip's foot, at the strip's height in device pixels.
    const QRectF moveArea = Inner(OverviewStripArea(epochsArea, OverviewStrip::Movement));
    // One image row per device pixel of height, up to 256; a taller strip stretches the image.
    const int barRows =
        std::clamp(int(std::lround(painter.deviceTransform().mapRect(moveArea).height())), 1, 256);
    QImage bars(columns, barRows, QImage::Format_RGB32);
    bars.fill(colours.background);
    const QRgb moving = strip.movement.rgb();
    for (int c = 0; c < columns; ++c) {
      // Rounded up so that the slightest movement shows: 0.01 over 40 rows is 0.4 and draws one
      // row. A movement of 1 fills them all.
      const int height = int(std::ceil(cols[size_t(c)].movement * barRows));
      // Format_RGB32 keeps 32 bits per pixel, so a scan line can be written as an array of QRgb.
      for (int y = barRows - height; y < barRows; ++y)
        reinterpret_cast<QRgb*>(bars.scanLine(y))[c] = moving;
    }
    painter.drawImage(moveArea, bars);

    // Has to follow the strip images, which would cover the names.
    PaintPositionNames(painter, Inner(OverviewStripArea(epochsArea, OverviewStrip::Position)), cols,
                       picture);
  }

  // Width 0 makes a cosmetic pen, one device pixel wide at any scale.
  painter.setPen(QPen(colours.grid, 0));
  for (int s = 1; s < kOverviewStripCount; ++s) {
    const double y = OverviewStripArea(area, OverviewStrip(s)).top();
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
  if (count > 0) {
    painter.setPen(QPen(colours.text, 0));
    const double perEpoch = epochsArea.width() / double(count);
    for (int64_t e : picture.markEpochs) {
      if (e < picture.firstEpoch || e >= picture.endEpoch) continue;
      // The half puts the tick in the middle of its epoch: at 2 units per epoch, a mark 10 epochs
      // in stands at 21.
      const double x = epochsArea.left() + (double(e - picture.firstEpoch) + 0.5) * perEpoch;
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
  }
  if (picture.stripNames) {
    painter.setPen(colours.text);
    // Shares the area's top and height, so each name falls level with its strip.
    const QRectF names(area.left(), area.top(), epochsArea.left() - area.left(), area.height());
    for (int s = 0; s < kOverviewStripCount; ++s)
      painter.drawText(OverviewStripArea(names, OverviewStrip(s)).adjusted(2, 0, 0, 0),
                       Qt::AlignLeft | Qt::AlignVCenter, OverviewStripName(OverviewStrip(s)));
  }
  painter.setPen(QPen(colours.frame, 0));
  painter.setBrush(Qt::NoBrush);
  // Half a unit inwards, so the line is not cut off at the area's edge.
  painter.drawRect(epochsArea.adjusted(0.5, 0.5, -0.5, -0.5));
  painter.restore();
}

}  // namespace kalven6
