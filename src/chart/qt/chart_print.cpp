#include "chart/qt/chart_print.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <algorithm>

#include "base/station_name.h"
#include "chart/qt/chart_painter.h"
#include "chart/qt/legend_icon.h"
#include "chart/tick_labels.h"

namespace kalven6 {

namespace {

constexpr double kLogicalWidth = 1400.0;  // the page is drawn as a window this wide
constexpr int kHeading = 40;
constexpr int kLegendRow = 22;
constexpr int kLegendColumns = 4;
constexpr QSize kLegendPicture(36, 16);  // the list's legend picture, larger for paper
constexpr QSize kPreviewWanted(1200, 900);

// The time of a window end as the bottom axis shows it there. A recording that knows its date
// adds it here, at the one place the heading's times are made.
QString EndTime(const Chart& chart, double x) {
  return QString::fromStdString(BottomTickText(chart, int64_t(std::max(0.0, x))));
}

void PaintLegend(QPainter& p, const QRect& area, const Chart& chart) {
  int slot = 0;
  const int columnWidth = area.width() / kLegendColumns;
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    if (!chart.view().visible(pos)) continue;
    const QPoint at(area.left() + slot % kLegendColumns * columnWidth,
                    area.top() + slot / kLegendColumns * kLegendRow);
    const int top = (kLegendRow - kLegendPicture.height()) / 2;
    PaintLegendPicture(p, QRect(at + QPoint(0, top), kLegendPicture), chart.store().seriesDef(pos));
    p.setPen(Qt::black);
    const int textLeft = kLegendPicture.width() + 8;
    p.drawText(QRect(at + QPoint(textLeft, 0), QSize(columnWidth - textLeft - 4, kLegendRow)),
               Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(chart.store().style(pos).title));
    ++slot;
  }
}

}  // namespace

QString ChartPrintHeading(const Chart& chart) {
  const QString samples = QCoreApplication::translate("ChartPrint", "%1 — отсчёты %2 .. %3")
                              .arg(QString::fromLatin1(kStationName))
                              .arg(int64_t(chart.view().bottom().min))
                              .arg(int64_t(chart.view().bottom().max));
  const ChartSeries* labelled = TickLabelSeries(chart);
  if (!labelled || labelled->labelKind() != LabelKind::TimeOfDay) return samples;
  return samples + QStringLiteral(" (%1 .. %2)")
                       .arg(EndTime(chart, chart.view().bottom().min),
                            EndTime(chart, chart.view().bottom().max));
}

void PaintChartPage(QPainter& p, const QSize& size, const Chart& chart) {
  int visible = 0;
  for (int pos = 0; pos < kSeriesCount; ++pos) visible += chart.view().visible(pos) ? 1 : 0;
  const int legendHeight = (visible + kLegendColumns - 1) / kLegendColumns * kLegendRow + 10;

  QFont font = p.font();
  font.setPixelSize(18);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, size.width(), kHeading), Qt::AlignLeft | Qt::AlignVCenter,
             ChartPrintHeading(chart));
  font.setPixelSize(13);
  p.setFont(font);
  // The chart as the window draws it, at the page's logical size.
  const QRect plot(0, kHeading, size.width(), size.height() - kHeading - legendHeight);
  QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
  PaintChart(image, chart);
  p.drawImage(plot, image);
  PaintLegend(p, QRect(0, size.height() - legendHeight + 10, size.width(), legendHeight), chart);
}

bool PrintChart(QPrinter& printer, const Chart& chart) {
  printer.setPageMargins(kChartPrintMarginsMm, QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double scale = page.width() / kLogicalWidth;
  p.scale(scale, scale);
  PaintChartPage(p, QSize(int(kLogicalWidth), int(page.height() / scale)), chart);
  return p.end();
}

QSize ChartPrintPreviewSize(const QSize& available) {
  return kPreviewWanted.boundedTo(available * 0.9);
}

QPrintPreviewDialog* NewChartPrintPreview(const Chart& chart, QWidget* parent) {
  auto* dialog = new QPrintPreviewDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->printer()->setPageOrientation(QPageLayout::Landscape);
  dialog->printer()->setPageMargins(kChartPrintMarginsMm, QPageLayout::Millimeter);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) dialog->resize(ChartPrintPreviewSize(screen->availableSize()));
  if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
    view->setZoomMode(QPrintPreviewWidget::FitInView);
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [&chart](QPrinter* printer) { PrintChart(*printer, chart); });
  return dialog;
}

}  // namespace kalven6
