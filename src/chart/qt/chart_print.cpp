/*
 * Lays out and prints one chart page, either as a single plot or as stacked panes, and builds the
 * preview dialog around the same drawing. PrintChart scales the printer's painter so that
 * PaintChartPage can work in logical pixels, whatever the resolution. The page is cut from top to
 * bottom into heading, plot and legend, and the plot gets what the other two leave. Charts are
 * first painted into images and then copied onto the page, while heading, pane titles and legend
 * go straight to the painter.
 */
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

#include "base/qt/caption.h"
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
  // A window may begin before the first sample, so a negative end takes the text of sample 0;
  // fractions are dropped, 99.7 giving sample 99.
  return QString::fromStdString(BottomTickText(chart, int64_t(std::max(0.0, x))));
}

int LegendHeight(const Chart& chart) {
  int visible = 0;
  for (int pos = 0; pos < kSeriesCount; ++pos) visible += chart.view().visible(pos) ? 1 : 0;
  // Rounds up to whole rows: 5 visible series give (5 + 3) / 4 = 2 rows, 54 pixels with the 10
  // that separate the legend from the plot.
  return (visible + kLegendColumns - 1) / kLegendColumns * kLegendRow + 10;
}

void PaintLegend(QPainter& p, const QRect& area, const Chart& chart) {
  int slot = 0;
  const int columnWidth = area.width() / kLegendColumns;
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    if (!chart.view().visible(pos)) continue;
    // Slots fill row by row and hidden series take none: slot 5 lands in column 1 of row 1.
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

// Each pane as the window draws it, its title in the corner.
void PaintPanes(QPainter& p, const QRect& plot, const Chart& chart) {
  for (const PrintedPane& pane : StackedPrintPanes(chart, plot)) {
    QImage image(pane.rect.size(), QImage::Format_ARGB32_Premultiplied);
    PaintChart(image, chart, pane.view);
    p.drawImage(pane.rect, image);
    const QRect title(pane.rect.left() + ChartGeometry::kLeftAxisWidth + 6, pane.rect.top() + 4,
                      pane.rect.width() / 2, kLegendRow);
    p.setPen(Qt::black);
    p.drawText(title, Qt::AlignLeft | Qt::AlignTop, Caption(kPaneTable[size_t(pane.index)].title));
  }
}

}  // namespace

std::vector<PrintedPane> StackedPrintPanes(const Chart& chart, const QRect& plot) {
  std::vector<PrintedPane> panes;
  int shares = 0;
  for (int i = 0; i < kPaneCount; ++i)
    if (const std::optional<PaneView> view = StackedPane(chart, i)) {
      panes.push_back({i, *view, {}});
      panes.back().view.timeTexts = false;
      shares += kPaneTable[size_t(i)].share;
    }
  // With no pane there is no last one to carry the time texts, and the shares would sum to a
  // division by zero.
  if (panes.empty()) return panes;
  panes.back().view.timeTexts = true;
  int top = plot.top(), sharesAbove = 0;
  for (PrintedPane& pane : panes) {
    sharesAbove += kPaneTable[size_t(pane.index)].share;
    // Each edge comes from the running sum of shares, so rounding never leaves a gap: three equal
    // shares of 100 pixels end at 33, 66 and 100.
    const int bottom = plot.top() + plot.height() * sharesAbove / shares;
    pane.rect = QRect(plot.left(), top, plot.width(), bottom - top);
    top = bottom;
  }
  return panes;
}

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

QRect ChartPrintPlot(const QSize& size, const Chart& chart) {
  return QRect(0, kHeading, size.width(), size.height() - kHeading - LegendHeight(chart));
}

void PaintChartPage(QPainter& p, const QSize& size, const Chart& chart, bool stacked) {
  const int legendHeight = LegendHeight(chart);

  QFont font = p.font();
  // Pixel sizes count in logical pixels, so the text grows with the painter's scale like
  // everything else.
  font.setPixelSize(18);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, size.width(), kHeading), Qt::AlignLeft | Qt::AlignVCenter,
             ChartPrintHeading(chart));
  font.setPixelSize(13);
  p.setFont(font);
  // The chart as the window draws it, at the page's logical size.
  const QRect plot = ChartPrintPlot(size, chart);
  if (stacked) {
    PaintPanes(p, plot, chart);
  } else {
    // One image pixel per logical pixel; the painter's scale stretches it to the printer's
    // resolution.
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    PaintChart(image, chart);
    p.drawImage(plot, image);
  }
  PaintLegend(p, QRect(0, size.height() - legendHeight + 10, size.width(), legendHeight), chart);
}

bool PrintChart(QPrinter& printer, const Chart& chart, bool stacked) {
  // Must precede the paint rectangle below, which depends on the margins.
  printer.setPageMargins(kChartPrintMarginsMm, QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // One factor for both directions keeps proportions: a printable area of 2800 by 1980 device
  // pixels gives scale 2 and a logical page of 1400 by 990.
  const double scale = page.width() / kLogicalWidth;
  p.scale(scale, scale);
  PaintChartPage(p, QSize(int(kLogicalWidth), int(page.height() / scale)), chart, stacked);
  return p.end();
}

QSize ChartPrintPreviewSize(const QSize& available) {
  // Each side is limited separately: 1280 by 1024 available gives 1152 by 900.
  return kPreviewWanted.boundedTo(available * 0.9);
}

QPrintPreviewDialog* NewChartPrintPreview(const Chart& chart, bool stacked, QWidget* parent) {
  auto* dialog = new QPrintPreviewDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->printer()->setPageOrientation(QPageLayout::Landscape);
  dialog->printer()->setPageMargins(kChartPrintMarginsMm, QPageLayout::Millimeter);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) dialog->resize(ChartPrintPreviewSize(screen->availableSize()));
  if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
    view->setZoomMode(QPrintPreviewWidget::FitInView);
  // Runs again whenever the preview needs its pages, and for printing. The chart is captured by
  // reference, so it must outlive the dialog and is drawn as it stands at that moment; `stacked`
  // stays as passed.
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [&chart, stacked](QPrinter* printer) { PrintChart(*printer, chart, stacked); });
  return dialog;
}

}  // namespace kalven6
