/*
 * Draws a whole study into a PDF in memory and then writes it out in one go. StudyPages holds the
 * only drawing position, y_, which its methods move down the page and which NewPage sets back to
 * the top. The nights come first, each row placed on a common evening-to-noon clock, then the
 * trends on a page of their own. One list of trends feeds both the charts and the table, so a
 * figure added there appears in both. The exporter must set resolution and layout before
 * StudyPages is made, because its page area is read once.
 */
#include "chartfile/qt/study_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "base/night_clock.h"
#include "base/replacing_file.h"
#include "chart/qt/hypnogram_painter.h"
#include "chart/qt/overview_painter.h"

namespace kalven6 {

namespace {

// At this resolution the clock, 297 mm less two margins and the label column, is 231 mm or about
// 2,728 dots wide, so each of the 2,160 epochs in 18 hours still gets more than one dot.
constexpr int kDpi = 300;
constexpr double kMarginMm = 12.0;
constexpr int64_t kEpochMs = 30'000;
// Taken off the left of each row; ClockArea gives the rest to the hours, so the scale and the rows
// below it share the same edges.
constexpr double kLabelMm = 42.0;    // the column of names and dates
constexpr double kSleepMm = 7.0;     // a night's hypnogram
constexpr double kMovementMm = 3.0;  // and its movement strip under it
constexpr double kRowGapMm = 2.0;
constexpr double kTrendMm = 38.0;  // a trend's chart

// Millimetres to device dots: Mm(25.4) is 300. The writer's resolution must be kDpi for this to
// hold.
double Mm(double mm) {
  return mm * kDpi / 25.4;
}

QFont FontOf(double points, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// "2026-12-16", the night's evening; "дата неизвестна" without a start.
QString NightDate(const StudySheetNight& night) {
  if (!night.start) return QCoreApplication::translate("StudyPdf", "дата неизвестна");
  // The first ten characters of the formatted local time are the date.
  return QString::fromStdString(FormatLocalInstant(*night.start).substr(0, 10));
}

QString Decimal(double value, int digits) {
  return QString::number(value, 'f', digits);
}

// One figure followed across the nights. `value` gives nothing when the night lacks the figure,
// which breaks the chart's line and puts a dash in the table; `digits` are the decimals in both.
struct Trend {
  QString title;
  std::function<std::optional<double>(const NightFigures&)> value;
  int digits;
};

// Each entry converts to the unit its title names: 27,000,000 ms become 450 minutes, a share of
// 0.874 becomes 87.4 %. DrawTrends divides the page's width by the number of entries, so a further
// one narrows all charts and table columns.
std::vector<Trend> Trends() {
  return {
      {QCoreApplication::translate("StudyPdf", "Общее время сна, мин"),
       [](const NightFigures& f) -> std::optional<double> {
         if (!f.totalSleepMs) return std::nullopt;
         return double(*f.totalSleepMs) / 60'000.0;
       },
       0},
      {QCoreApplication::translate("StudyPdf", "Эффективность сна, %"),
       [](const NightFigures& f) -> std::optional<double> {
         if (!f.sleepEfficiency) return std::nullopt;
         return *f.sleepEfficiency * 100.0;
       },
       1},
      {QCoreApplication::translate("StudyPdf", "Доля REM, %"),
       [](const NightFigures& f) -> std::optional<double> {
         if (!f.remShare) return std::nullopt;
         return *f.remShare * 100.0;
       },
       1},
  };
}

// Ensure, Line and Heading are the building blocks. Only Ensure checks for room; Line draws at y_
// whatever is left, so callers ask for the space first or start at the top of a page.
class StudyPages {
 public:
  StudyPages(QPdfWriter& writer, QPainter& painter)
      : writer_(writer), painter_(painter), area_(0, 0, writer.width(), writer.height()) {}

  int pages() const { return pages_; }

  // The nights' rows, the clock above them on every page.
  void DrawNights(const StudySheet& sheet) {
    Heading(QCoreApplication::translate("StudyPdf", "Ночи исследования (ночей: %1)")
                .arg(sheet.nights.size()));
    DrawClock();
    // Points at the name last printed, inside the sheet, which does not change during the loop.
    const std::string* wearer = nullptr;
    for (const StudySheetNight& night : sheet.nights) {
      // A heading appears whenever the name differs from the last one printed, so the nights must
      // arrive grouped by wearer: the order A, B, A would print A twice. A night with no wearer
      // prints nothing and leaves the remembered name as it is.
      if (!night.wearer.empty() && (!wearer || *wearer != night.wearer)) {
        Ensure(Mm(6 + kSleepMm + kMovementMm));
        Line(QCoreApplication::translate("StudyPdf", "Носитель: %1")
                 .arg(QString::fromStdString(night.wearer)),
             FontOf(10, true));
        wearer = &night.wearer;
      }
      // A page begun for a row gets the hours first; DrawClock moves y_ below itself, so the row
      // follows beneath them.
      if (Ensure(Mm(kSleepMm + kMovementMm + kRowGapMm))) DrawClock();
      DrawNight(night);
    }
  }

  // The trends: a small line chart per figure, then the table of every night's figures.
  void DrawTrends(const StudySheet& sheet) {
    NewPage();
    Heading(QCoreApplication::translate("StudyPdf", "Показатели по ночам"));
    const std::vector<Trend> trends = Trends();
    const double gap = Mm(6);
    // Charts share the width left after the gaps between them: three charts with two gaps of 6 mm
    // on 273 mm are 87 mm wide each.
    const double width = (area_.width() - gap * double(trends.size() - 1)) / double(trends.size());
    for (size_t t = 0; t < trends.size(); ++t)
      DrawTrend(sheet, trends[t],
                QRectF(area_.left() + double(t) * (width + gap), y_, width, Mm(kTrendMm)));
    // DrawTrend does not touch y_, which lets the charts stand side by side; the step down past
    // them happens once, here.
    y_ += Mm(kTrendMm) + Mm(6);
    DrawTable(sheet, trends);
  }

 private:
  bool Ensure(double height) {
    // Breaks the page whenever the block does not fit, even at the top of one, so it suits only
    // blocks much shorter than a page.
    if (y_ + height <= area_.bottom()) return false;
    NewPage();
    return true;
  }

  void NewPage() {
    writer_.newPage();
    ++pages_;
    y_ = area_.top();
  }

  void Line(const QString& text, const QFont& font) {
    painter_.setFont(font);
    const QFontMetricsF metrics(font, painter_.device());
    painter_.setPen(Qt::black);
    painter_.drawText(QRectF(area_.left(), y_, area_.width(), metrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    y_ += metrics.height() + Mm(1);
  }

  void Heading(const QString& text) {
    Line(text, FontOf(14, true));
    y_ += Mm(2);
  }

  QRectF ClockArea(double top, double height) const {
    return QRectF(area_.left() + Mm(kLabelMm), top, area_.width() - Mm(kLabelMm), height);
  }

  // The hours from 18:00 to 12:00 along the top of the rows.
  void DrawClock() {
    const QFont font = FontOf(7);
    painter_.setFont(font);
    const QFontMetricsF metrics(font, painter_.device());
    const QRectF clock = ClockArea(y_, metrics.height() + Mm(1.5));
    painter_.setPen(QPen(Qt::black, 0));
    // 19 ticks bound 18 hours. The rows are scaled by kNightClockMs instead, so that constant and
    // the 18 here must stand for the same span.
    for (int hour = 0; hour <= 18; ++hour) {
      const double x = clock.left() + clock.width() * hour / 18.0;
      painter_.drawLine(QPointF(x, clock.bottom() - Mm(1.2)), QPointF(x, clock.bottom()));
      if (hour % 2 != 0) continue;
      // Only every second hour has a label. The count starts at 18:00 and wraps at midnight: tick
      // 6 gives 24 % 24, so 00:00.
      const QString text = QStringLiteral("%1:00").arg((18 + hour) % 24, 2, 10, QLatin1Char('0'));
      const double w = metrics.horizontalAdvance(text);
      // Keeps the first and last labels inside the clock, where centring would push half of them
      // out.
      const double left = std::clamp(x - w / 2, clock.left(), clock.right() - w);
      painter_.drawText(QRectF(left, clock.top(), w, metrics.height()), Qt::AlignCenter, text);
    }
    y_ = clock.bottom() + Mm(1);
  }

  void DrawNight(const StudySheetNight& night) {
    const QRectF row = ClockArea(y_, Mm(kSleepMm + kMovementMm));
    painter_.setFont(FontOf(7));
    painter_.setPen(Qt::black);
    painter_.drawText(QRectF(area_.left(), row.top(), Mm(kLabelMm - 2), row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                      QString::fromStdString(night.name) + QLatin1Char('\n') + NightDate(night));
    painter_.setPen(QPen(QColor(200, 200, 200), 0));
    painter_.drawRect(row);
    // Epoch e lies at the clock's (offset + e)-th epoch; the clock holds what falls within it.
    const int64_t clockEpochs = kNightClockMs / kEpochMs;
    // Epochs between the clock's left edge and the start; a start at 23:30 gives 660. Rounding
    // down rather than towards zero keeps the direction right for a negative value as well: a
    // third of an epoch before the edge is -1, not 0. A night without a start begins at the left
    // edge.
    const int64_t offset =
        night.start ? int64_t(std::floor(double(MsSinceEvening(*night.start)) / kEpochMs)) : 0;
    const int64_t count = int64_t(night.epochs.epochs().size());
    // Cuts the night to the clock. An offset of 660 with 960 epochs keeps 0 to 960, as 2160 - 660
    // = 1500 lies beyond them; an offset of -20 drops the first 20. The lower bound of `end` is
    // `first`, so the range cannot turn negative, and a night wholly outside the clock comes out
    // empty with only its label and frame drawn.
    const int64_t first = std::clamp<int64_t>(-offset, 0, count);
    const int64_t end = std::clamp<int64_t>(clockEpochs - offset, first, count);
    if (end > first) {
      const double perEpoch = row.width() / double(clockEpochs);
      // With first = 0 and offset 660 the picture begins 660 / 2160, about 31 %, along the row.
      const double left = row.left() + double(offset + first) * perEpoch;
      const double width = double(end - first) * perEpoch;
      painter_.setPen(QPen(Qt::black, 0));
      PaintHypnogram(painter_, QRectF(left, row.top(), width, Mm(kSleepMm)), night.score, first,
                     end);
      OverviewPicture picture;
      picture.epochs = &night.epochs;
      picture.firstEpoch = first;
      picture.endEpoch = end;
      // Without names the strips take the full width, as the hypnogram above does, so the epochs
      // of both line up.
      picture.stripNames = false;
      // The movement strip alone: the top one of the overview's strips.
      const QRectF movement(left, row.top() + Mm(kSleepMm), width, Mm(kMovementMm));
      // The overview is drawn kOverviewStripCount times as high as the strip and clipped to its
      // top share. This relies on strips of equal height with movement first. The restore lifts
      // the clip, which would otherwise cut off everything drawn later.
      painter_.save();
      painter_.setClipRect(movement);
      PaintOverview(
          painter_,
          QRectF(movement.left(), movement.top(), width, movement.height() * kOverviewStripCount),
          picture);
      painter_.restore();
    }
    y_ = row.bottom() + Mm(kRowGapMm);
  }

  void DrawTrend(const StudySheet& sheet, const Trend& trend, const QRectF& box) {
    const QFont font = FontOf(7);
    painter_.setFont(FontOf(8, true));
    painter_.setPen(Qt::black);
    const QFontMetricsF titleMetrics(FontOf(8, true), painter_.device());
    painter_.drawText(QRectF(box.left(), box.top(), box.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, trend.title);
    const QRectF plot = box.adjusted(Mm(10), titleMetrics.height() + Mm(1), 0, -Mm(1));
    painter_.setPen(QPen(QColor(160, 160, 160), 0));
    painter_.drawRect(plot);
    // One entry per night, empty ones included, so an index here is also the index in
    // sheet.nights.
    std::vector<std::optional<double>> values;
    double low = 1e300, high = -1e300;
    for (const StudySheetNight& night : sheet.nights) {
      values.push_back(trend.value(night.figures));
      if (values.back()) low = std::min(low, *values.back()), high = std::max(high, *values.back());
    }
    // The limits are still in their starting order only if no night has the figure; the chart then
    // stays an empty frame with its title.
    if (low > high) return;
    // Equal values would make the scale divide by zero. A constant 90 gets the range 89 to 91, so
    // its line runs through the middle and the labels show these widened limits.
    if (high - low < 1e-9) low -= 1, high += 1;
    painter_.setFont(font);
    const QFontMetricsF metrics(font, painter_.device());
    painter_.setPen(Qt::black);
    painter_.drawText(QRectF(box.left(), plot.top(), Mm(9.5), metrics.height()),
                      Qt::AlignRight | Qt::AlignTop, Decimal(high, trend.digits));
    painter_.drawText(
        QRectF(box.left(), plot.bottom() - metrics.height(), Mm(9.5), metrics.height()),
        Qt::AlignRight | Qt::AlignBottom, Decimal(low, trend.digits));
    // Keeps the outermost dots, 0.6 mm in radius, clear of the frame.
    const double inner = Mm(2);
    // Spreads the nights evenly by index, not by date; a single night goes to the centre, where
    // the division by size - 1 would fail. Height is taken from the bottom up because y grows
    // downwards: with limits 80 and 90, a value of 85 lies halfway.
    const auto at = [&](size_t i, double v) {
      const double x = values.size() > 1
                           ? plot.left() + inner +
                                 (plot.width() - 2 * inner) * double(i) / double(values.size() - 1)
                           : plot.center().x();
      const double y =
          plot.bottom() - inner - (plot.height() - 2 * inner) * (v - low) / (high - low);
      return QPointF(x, y);
    };
    // A night without the figure breaks the line; a wearer's nights are joined among themselves.
    QPainterPath path;
    bool open = false;
    for (size_t i = 0; i < values.size(); ++i) {
      const bool sameWearer = i > 0 && sheet.nights[i].wearer == sheet.nights[i - 1].wearer;
      if (!values[i]) {
        open = false;
        continue;
      }
      // Joined only to the night directly before, if that had a value and the same wearer. For
      // values 1, 2, none, 4 of one wearer the line joins the first two, and the fourth starts a
      // new piece that shows only as a dot.
      if (open && sameWearer)
        path.lineTo(at(i, *values[i]));
      else
        path.moveTo(at(i, *values[i]));
      open = true;
    }
    painter_.setPen(QPen(QColor(0, 114, 178), Mm(0.4)));
    painter_.drawPath(path);
    // Set after the path is drawn, since a brush would fill the area the line encloses.
    painter_.setBrush(QColor(0, 114, 178));
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i]) painter_.drawEllipse(at(i, *values[i]), Mm(0.6), Mm(0.6));
    // The brush would otherwise stay on the painter and fill the next chart's frame.
    painter_.setBrush(Qt::NoBrush);
  }

  void DrawTable(const StudySheet& sheet, const std::vector<Trend>& trends) {
    const QFont body = FontOf(8), bold = FontOf(8, true);
    // Measured in bold for all rows, so headings and body share one height.
    const QFontMetricsF metrics(bold, painter_.device());
    const double rowHeight = metrics.height() + Mm(1);
    const double first = Mm(60), second = Mm(30);
    // The figures divide what the name and date leave: 273 - 90 = 183 mm, or 61 mm for each of
    // three.
    const double rest = (area_.width() - first - second) / double(trends.size());
    const auto cells = [&](const QStringList& texts, const QFont& font) {
      // Asked once per row before any cell is drawn, so a row is not split between pages.
      Ensure(rowHeight);
      painter_.setFont(font);
      painter_.setPen(Qt::black);
      double x = area_.left();
      for (qsizetype c = 0; c < texts.size(); ++c) {
        const double w = c == 0 ? first : c == 1 ? second : rest;
        painter_.drawText(QRectF(x, y_, w - Mm(1), rowHeight),
                          (c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, texts[c]);
        x += w;
      }
      y_ += rowHeight;
    };
    QStringList headings{QCoreApplication::translate("StudyPdf", "Ночь"),
                         QCoreApplication::translate("StudyPdf", "Дата")};
    for (const Trend& trend : trends) headings << trend.title;
    cells(headings, bold);
    for (const StudySheetNight& night : sheet.nights) {
      QStringList row{QString::fromStdString(night.name), NightDate(night)};
      for (const Trend& trend : trends) {
        const std::optional<double> value = trend.value(night.figures);
        // A dash marks a missing figure, so that it is not taken for a real zero.
        row << (value ? Decimal(*value, trend.digits) : QStringLiteral("—"));
      }
      cells(row, body);
    }
  }

  QPdfWriter& writer_;
  QPainter& painter_;
  QRectF area_;
  double y_ = 0.0;
  int pages_ = 1;
};

}  // namespace

// The document is built in memory and `path` is touched only once it is complete, so a failure to
// start the PDF leaves an existing file alone. A sheet without nights still gives two pages: the
// heading with the clock, then empty charts above the table's headings.
ChartFileResult ExportStudyPdf(const StudySheet& sheet, const std::string& path) {
  ChartFileResult result;
  result.path = path;
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  int pages = 0;
  {
    QPdfWriter writer(&bytes);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(QCoreApplication::translate("StudyPdf", "Ночи исследования"));
    writer.setCreator(QStringLiteral("kalven6"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      result.message = {KALVEN6_CAPTION("Caption", "Запись %1 не удалась: PDF не удалось начать"),
                        {path}};
      return result;
    }
    StudyPages study(writer, painter);
    study.DrawNights(sheet);
    study.DrawTrends(sheet);
    // Completes the PDF; the buffer may be read only after this. The page count is taken out
    // before `study` goes out of scope.
    painter.end();
    pages = study.pages();
  }
  const QByteArray& pdf = bytes.data();
  if (const std::optional<CaptionMessage> error =
          WriteFileReplacing(path, std::string_view(pdf.constData(), size_t(pdf.size())))) {
    result.message = *error;
    return result;
  }
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: ночи исследования, страниц: %2"),
                    {path, std::to_string(pages)}};
  return result;
}

}  // namespace kalven6
