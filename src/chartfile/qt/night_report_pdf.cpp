/*
 * Builds a night's report as PDF pages in memory, then hands the finished bytes to the file
 * writer. The exporter at the end sets up the page and passes one PageFlow through the tables,
 * pictures and legends. They share its y: a block asks for room, draws at y and moves y down past
 * itself, so the order of calls is the order on paper. Room must be asked for before any
 * coordinate is taken from y, because a new page resets it. Both kinds of picture use one
 * OverviewPicture, whose epoch range is set afresh for each drawing.
 */
#include "chartfile/qt/night_report_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "base/qt/caption.h"
#include "base/replacing_file.h"
#include "chart/qt/hypnogram_painter.h"
#include "chart/qt/overview_painter.h"

namespace kalven6 {

namespace {

// Fine enough that a day's pictures draw every epoch in a column of its own.
constexpr int kDpi = 600;
constexpr double kMarginMm = 15.0;
constexpr double kEpochMs = 30'000.0;
constexpr int64_t kHourMs = 3'600'000;
// 3,600,000 ms over 30,000 ms; it has to change together with the two constants above.
constexpr int64_t kEpochsPerHour = 120;
// Bounds the steps between ticks, not the ticks: 24 hours get a step of 2 hours, so 12 steps and
// up to 13 ticks.
constexpr int kMostTicks = 12;
constexpr int kMostParts = 8;

// Millimetres to device dots: Mm(25.4) is 600. This holds only while the writer's resolution is
// kDpi.
double Mm(double mm) {
  return mm * kDpi / 25.4;
}

QFont FontOf(double points, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Draws down the pages: `y` is the top of the free space; a block that does not fit in what is
// left of the page starts a new one.
class PageFlow {
 public:
  // The writer's width and height leave out the margins and the painter's origin lies inside them,
  // so the area starts at 0, 0. Both are read once here, so resolution and page layout must be set
  // before.
  PageFlow(QPdfWriter& writer, QPainter& painter)
      : writer_(writer), painter_(painter), area_(0, 0, writer.width(), writer.height()) {}

  QPainter& painter() { return painter_; }
  double left() const { return area_.left(); }
  double width() const { return area_.width(); }
  double y = 0.0;
  // Starts at 1 because the writer opens the first page itself when painting begins; only ensure
  // adds to it.
  int pages = 1;

  // True when a new page was begun for `height`.
  bool ensure(double height) {
    // At the top of a page the answer is no even for a block taller than the page: another page
    // would give it no more room and would leave a blank one behind.
    if (y + height <= area_.bottom() || y <= area_.top()) return false;
    writer_.newPage();
    y = area_.top();
    ++pages;
    return true;
  }

  // Text in `font` across the page; moves down by its height and `after`.
  void line(const QString& text, const QFont& font, double after) {
    painter_.setFont(font);
    // Measured for the painter's device, since the same point size takes far more dots at 600 dpi
    // than on a screen; screen metrics would give lines much too low.
    const QFontMetricsF metrics(font, painter_.device());
    ensure(metrics.height());
    painter_.drawText(QRectF(left(), y, width(), metrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    y += metrics.height() + after;
  }

 private:
  QPdfWriter& writer_;
  QPainter& painter_;
  QRectF area_;
};

// One table: the title, the column headings (again on every page it runs on to) and the rows,
// every other one shaded; columns as wide as their widest cell, the last taking the rest and
// wrapping its text.
void DrawTable(PageFlow& flow, const NightReportTable& table) {
  // Works in two passes: every cell becomes its final text and is measured, then the rows are
  // drawn one by one with the widths fixed. Widths come from the whole table, so the columns stay
  // aligned from page to page.
  QPainter& painter = flow.painter();
  const QFont body = FontOf(9), bold = FontOf(9, true);
  const double pad = Mm(1.2);
  QStringList headings;
  for (const char* column : table.columns) headings << Caption(column);
  std::vector<QStringList> rows;
  for (const std::vector<CaptionText>& row : table.rows) {
    QStringList cells;
    for (const CaptionText& cell : row) cells << Caption(cell);
    rows.push_back(cells);
  }
  size_t columns = size_t(headings.size());
  // Rows may have more cells than there are headings, or the table no headings; the longest row
  // then sets the number of columns.
  for (const QStringList& row : rows) columns = std::max(columns, size_t(row.size()));
  // Leaves before the title is drawn, so a table with neither headings nor cells takes no space.
  // It also guards widths.back() below, which needs at least one column.
  if (columns == 0) return;

  const QFontMetricsF bodyMetrics(body, painter.device()), boldMetrics(bold, painter.device());
  std::vector<double> widths(columns, 0.0);
  // The padding counts twice, for the left and right inset that drawRow gives each cell. Headings
  // are measured in bold, the font they are drawn in.
  for (size_t c = 0; c < size_t(headings.size()); ++c)
    widths[c] = boldMetrics.horizontalAdvance(headings[qsizetype(c)]) + 2 * pad;
  for (const QStringList& row : rows)
    for (size_t c = 0; c < size_t(row.size()); ++c)
      widths[c] = std::max(widths[c], bodyMetrics.horizontalAdvance(row[qsizetype(c)]) + 2 * pad);
  double before = 0.0;
  for (size_t c = 0; c + 1 < columns; ++c) before += widths[c];
  // Replaces the measured width of the last column with what the others leave, but never less than
  // 30 mm, so its text has room to wrap.
  widths.back() = std::max(flow.width() - before, Mm(30));

  const auto cellRect = [&](size_t c, double top, double height) {
    double x = flow.left();
    for (size_t k = 0; k < c; ++k) x += widths[k];
    return QRectF(x, top, widths[c], height);
  };
  const auto rowHeight = [&](const QStringList& cells, const QFontMetricsF& metrics) {
    double height = metrics.height();
    for (size_t c = 0; c < size_t(cells.size()); ++c) {
      // The height of 1e6 dots is only a bound too large to matter: the width alone decides where
      // the text wraps. The side insets must equal those in drawRow, or the text would wrap
      // differently from how it was measured.
      const QRectF room = cellRect(c, 0, 1e6).adjusted(pad, 0, -pad, 0);
      height = std::max(
          height, metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, cells[qsizetype(c)])
                      .height());
    }
    // The one padding is split on drawing: the text starts half of it below the row's top, and the
    // other half stays free beneath.
    return height + pad;
  };
  const auto drawRow = [&](const QStringList& cells, const QFont& font, double height) {
    painter.setFont(font);
    for (size_t c = 0; c < size_t(cells.size()); ++c)
      painter.drawText(cellRect(c, flow.y, height).adjusted(pad, pad / 2, -pad, 0),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cells[qsizetype(c)]);
    flow.y += height;
  };
  const double headingHeight = headings.isEmpty() ? 0.0 : rowHeight(headings, boldMetrics);
  const auto drawHeadings = [&] {
    if (headings.isEmpty()) return;
    drawRow(headings, bold, headingHeight);
    painter.setPen(QPen(Qt::black, Mm(0.2)));
    painter.drawLine(QPointF(flow.left(), flow.y), QPointF(flow.left() + flow.width(), flow.y));
  };

  const QFont titleFont = FontOf(11, true);
  const double titleHeight = QFontMetricsF(titleFont, painter.device()).height();
  const double first = rows.empty() ? 0.0 : rowHeight(rows.front(), bodyMetrics);
  // Asks for title, headings and first row in one piece, so a title is not left alone at the foot
  // of a page. The ensure inside flow.line then finds the room already there.
  flow.ensure(titleHeight + Mm(1.5) + headingHeight + first);
  flow.line(Caption(table.title), titleFont, Mm(1.5));
  drawHeadings();
  for (size_t r = 0; r < rows.size(); ++r) {
    const double height = rowHeight(rows[r], bodyMetrics);
    // Must come before the shading and the text, which both take flow.y: a new page moves it to
    // the top, and the headings move it on below themselves.
    if (flow.ensure(height)) drawHeadings();
    // Shading goes by the row's number in the table, not on the page, and is painted first because
    // the fill would cover the text.
    if (r % 2 == 1)
      painter.fillRect(QRectF(flow.left(), flow.y, flow.width(), height), QColor(240, 240, 240));
    painter.setPen(Qt::black);
    drawRow(rows[r], body, height);
  }
  flow.y += Mm(5);
}

// The report's pictures: the overview strips of epochs [first, end) with the clock hours (the
// hours from the start without a date) ticked beneath.
class Pictures {
 public:
  // Keeps a reference to the report and a pointer to the epochs, so both must outlive this object.
  Pictures(const NightReport& report, const NightEpochs& epochs) : report_(report) {
    picture_.epochs = &epochs;
    for (const NightReportMark& mark : report.marks) picture_.markEpochs.push_back(mark.epoch);
    for (int p = 0; p < kPositionCount; ++p)
      picture_.positionNames[size_t(p)] = QString::fromStdString(report.positionNames[size_t(p)]);
    // One scale for every picture, so parts of the night compare.
    picture_.remFull = RemScaleFull(epochs, 0, int64_t(epochs.epochs().size()));
  }

  // The hypnogram of epochs [first, end) under its caption, its epochs where the strips put
  // theirs, so the two line up, with the hours ticked beneath.
  void DrawHypnogram(PageFlow& flow, int64_t first, int64_t end, double heightMm) {
    QPainter& painter = flow.painter();
    const QFont font = FontOf(7);
    const QFontMetricsF metrics(font, painter.device());
    const double height = Mm(heightMm);
    // 1.6 line heights beneath the picture hold the 1 mm tick, one line of hour labels and a small
    // gap; flow.y moves by the same amounts below.
    flow.ensure(height + metrics.height() * 1.6);
    painter.setFont(font);
    picture_.firstEpoch = first;
    picture_.endEpoch = end;
    const QRectF area(flow.left(), flow.y, flow.width(), height);
    // The same call with the same range and font as in Draw gives the same left and right edges,
    // which is what lines the hypnogram up with the strips. The caption goes into the space left
    // of them.
    const QRectF epochs = OverviewEpochsArea(area, picture_, metrics);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), epochs.left() - area.left(), height),
                     Qt::AlignLeft | Qt::AlignVCenter, HypnogramCaption());
    painter.setPen(QPen(Qt::black, Mm(0.3)));
    PaintHypnogram(painter, epochs, report_.score, first, end);
    flow.y += height;
    Ticks(painter, epochs, first, end, flow.y, metrics);
    flow.y += metrics.height() * 1.6;
  }

  void Draw(PageFlow& flow, int64_t first, int64_t end, double heightMm) {
    QPainter& painter = flow.painter();
    const QFont font = FontOf(7);
    const QFontMetricsF metrics(font, painter.device());
    const double height = Mm(heightMm);
    flow.ensure(height + metrics.height() * 1.6);
    painter.setFont(font);
    // Set before both the painting and OverviewEpochsArea, which read the range from picture_. The
    // end may lie past the last epoch: the last part keeps its full length, so an hour is as wide
    // there as in the other parts.
    picture_.firstEpoch = first;
    picture_.endEpoch = end;
    const QRectF area(flow.left(), flow.y, flow.width(), height);
    PaintOverview(painter, area, picture_);
    const QRectF epochs = OverviewEpochsArea(area, picture_, metrics);
    flow.y += height;
    Ticks(painter, epochs, first, end, flow.y, metrics);
    flow.y += metrics.height() * 1.6;
  }

 private:
  void Ticks(QPainter& painter, const QRectF& epochs, int64_t first, int64_t end, double top,
             const QFontMetricsF& metrics) {
    // The range must not be empty: x below divides by its length.
    const double fromMs = double(first) * kEpochMs, toMs = double(end) * kEpochMs;
    // The shortest whole number of hours that needs at most kMostTicks steps: 8 hours give ceil(8
    // / 12) = 1, 30 hours give ceil(2.5) = 3.
    const int64_t stepH =
        std::max<int64_t>(1, int64_t(std::ceil((toMs - fromMs) / double(kHourMs) / kMostTicks)));
    const int64_t step = stepH * kHourMs;
    // Ticks at whole clock hours (whole hours of the recording without a date), local time in
    // ms counted like the start's.
    int64_t localStart = 0;
    if (report_.start)
      localStart = report_.start->utcMs + int64_t(report_.start->utcOffsetS) * 1000;
    const int64_t fromLocal = localStart + int64_t(fromMs);
    // Rounds up to the next multiple of the step, so no tick falls left of the picture: with a
    // step of 1 hour, a start at 23:10 gets its first tick at 00:00. Without a start localStart is
    // 0 and the multiples count from the recording's beginning.
    int64_t tickLocal = (fromLocal + step - 1) / step * step;
    painter.setPen(QPen(Qt::black, Mm(0.15)));
    for (; tickLocal - localStart <= int64_t(toMs); tickLocal += step) {
      const double ms = double(tickLocal - localStart);
      const double x = epochs.left() + (ms - fromMs) / (toMs - fromMs) * epochs.width();
      painter.drawLine(QPointF(x, top), QPointF(x, top + Mm(1)));
      const int64_t hour = (report_.start ? tickLocal : tickLocal - localStart) / kHourMs;
      // Clock hours wrap at 24 while elapsed hours run on, so hour 26 reads 02:00 with a start and
      // +26:00 without one.
      const QString text = report_.start ? QStringLiteral("%1:00").arg(hour % 24, 2, 10, QChar('0'))
                                         : QStringLiteral("+%1:00").arg(hour, 2, 10, QChar('0'));
      const double w = metrics.horizontalAdvance(text);
      // Labels are centred on their tick but pushed inwards at the edges, so the first and last
      // stay within the epochs' area.
      const double at = std::clamp(x - w / 2, epochs.left(), epochs.right() - w);
      painter.drawText(QRectF(at, top + Mm(1), w, metrics.height()), Qt::AlignLeft, text);
    }
  }

  const NightReport& report_;
  OverviewPicture picture_;
};

// A row of coloured boxes, each with its name.
void DrawLegend(PageFlow& flow, const std::vector<std::pair<QColor, QString>>& entries) {
  QPainter& painter = flow.painter();
  const QFont font = FontOf(8);
  const QFontMetricsF metrics(font, painter.device());
  flow.ensure(metrics.height());
  painter.setFont(font);
  double x = flow.left();
  const double box = metrics.height() * 0.7;
  for (const auto& [colour, name] : entries) {
    painter.fillRect(QRectF(x, flow.y + (metrics.height() - box) / 2, box, box), colour);
    x += box + Mm(1);
    painter.setPen(Qt::black);
    // This form of drawText takes the baseline, not the top, hence the ascent.
    painter.drawText(QPointF(x, flow.y + metrics.ascent()), name);
    x += metrics.horizontalAdvance(name) + Mm(4);
  }
  flow.y += metrics.height() + Mm(4);
}

// Relies on positions being numbered from 0 to kPositionCount - 1 and on positionNames following
// the same order. Colours come from the overview painter, so the legend matches the strips.
void DrawPositionLegend(PageFlow& flow, const NightReport& report) {
  std::vector<std::pair<QColor, QString>> entries;
  for (int p = 0; p < kPositionCount; ++p)
    entries.emplace_back(OverviewPositionColour(BodyPosition(p)),
                         QString::fromStdString(report.positionNames[size_t(p)]));
  DrawLegend(flow, entries);
}

// Takes its colours from the hypnogram painter, so a change of shade there reaches the legend too.
void DrawStateLegend(PageFlow& flow) {
  DrawLegend(
      flow,
      {{HypnogramColour(EpochState::Wake),
        QCoreApplication::translate("NightReportPdf", "бодрствование")},
       {HypnogramColour(EpochState::Sleep), QCoreApplication::translate("NightReportPdf", "сон")},
       {HypnogramColour(EpochState::Rem), QCoreApplication::translate("NightReportPdf", "REM")}});
}

// Hours per part of the night drawn one under another: the fewest that keep to kMostParts.
int64_t PartHours(int64_t epochs) {
  // Rounded up, so a started hour counts: 1,000 epochs are 9 hours. One-hour parts would then be
  // 9, over kMostParts, and two-hour parts are 5, so the result is 2.
  const int64_t hours = (epochs + kEpochsPerHour - 1) / kEpochsPerHour;
  for (int64_t h : {1, 2, 3, 4, 6, 8, 12, 24})
    if ((hours + h - 1) / h <= kMostParts) return h;
  // Reached only above 192 hours, where even day-long parts are too many: 200 hours give 25.
  return (hours + kMostParts - 1) / kMostParts;
}

}  // namespace

ChartFileResult ExportNightReportPdf(const NightReport& report, const NightEpochs& epochs,
                                     const QString& source, const std::string& path,
                                     const ProgressFn& progress) {
  ChartFileResult result;
  result.path = path;
  const auto step = [&progress](double fraction) {
    if (progress) progress(fraction);
  };
  // At least two tables are needed: the first two are drawn by index, the rest in a loop.
  const std::vector<NightReportTable> tables = NightReportTables(report);
  const int64_t count = int64_t(epochs.epochs().size());
  const int64_t partEpochs = PartHours(count) * kEpochsPerHour;
  // A night that fits into one part gets none, since the picture of the whole night already shows
  // it. 1,140 epochs with parts of 240 give 5, the last only partly filled.
  const int64_t parts = count > partEpochs ? (count + partEpochs - 1) / partEpochs : 0;
  // Must equal the number of next() calls for progress to end at 1: three for the opening blocks,
  // one per part and one per table from the third on. With 4 tables and 5 parts both come to 10.
  const double work = double(tables.size() + 1 + size_t(parts));
  double done = 0.0;
  int pages = 0;

  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&bytes);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    const QString title = QCoreApplication::translate("NightReportPdf", "Отчёт за ночь");
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("kalven6"));
    QPainter painter;
    // On failure nothing has been written to `path` yet, as the PDF goes to the buffer first.
    if (!painter.begin(&writer)) {
      result.message = {KALVEN6_CAPTION("Caption", "Запись %1 не удалась: PDF не удалось начать"),
                        {path}};
      return result;
    }
    PageFlow flow(writer, painter);
    flow.line(title, FontOf(16, true), Mm(1));
    if (!source.isEmpty())
      flow.line(QCoreApplication::translate("NightReportPdf", "Запись: %1").arg(source), FontOf(9),
                Mm(1));
    flow.y += Mm(3);
    step(0.0);
    const auto next = [&] { step(++done / work); };

    // The night's figures, its hypnogram, then the summary and the strips.
    DrawTable(flow, tables[0]);
    Pictures pictures(report, epochs);
    // A picture's title stays on the page of its picture.
    flow.ensure(Mm(14 + 15));
    flow.line(QCoreApplication::translate("NightReportPdf", "Гипнограмма"), FontOf(11, true),
              Mm(1.5));
    // An empty night is drawn as a range of one epoch, because the ticks divide by the range's
    // length.
    pictures.DrawHypnogram(flow, 0, std::max<int64_t>(count, 1), 14);
    DrawStateLegend(flow);
    next();
    DrawTable(flow, tables[1]);
    next();
    flow.ensure(Mm(40 + 15));
    flow.line(QCoreApplication::translate("NightReportPdf", "Ночь целиком"), FontOf(11, true),
              Mm(1.5));
    pictures.Draw(flow, 0, std::max<int64_t>(count, 1), 40);
    DrawPositionLegend(flow, report);
    next();
    if (parts > 0)
      flow.line(QCoreApplication::translate("NightReportPdf", "Частями по %1 ч")
                    .arg(partEpochs / kEpochsPerHour),
                FontOf(11, true), Mm(1.5));
    for (int64_t part = 0; part < parts; ++part) {
      pictures.Draw(flow, part * partEpochs, (part + 1) * partEpochs, 22);
      next();
    }
    flow.y += Mm(3);
    for (size_t t = 2; t < tables.size(); ++t) {
      DrawTable(flow, tables[t]);
      next();
    }
    // Finishes the document, so it has to come before the buffer is read. The page count is copied
    // out because flow ends with this block.
    painter.end();
    pages = flow.pages;
  }

  const QByteArray& pdf = bytes.data();
  if (const std::optional<CaptionMessage> error =
          WriteFileReplacing(path, std::string_view(pdf.constData(), size_t(pdf.size())))) {
    result.message = *error;
    return result;
  }
  // Set only here, after the write has succeeded; both failure paths return earlier with their
  // message.
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: отчёт за ночь, страниц: %2"),
                    {path, std::to_string(pages)}};
  return result;
}

}  // namespace kalven6
