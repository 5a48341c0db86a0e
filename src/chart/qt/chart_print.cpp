#include "chart/qt/chart_print.h"

#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "chart/qt/chart_painter.h"

namespace kalven6 {

namespace {

constexpr double kLogicalWidth = 1400.0;  // the page is drawn as a window this wide
constexpr int kHeading = 40;
constexpr int kLegendRow = 22;
constexpr int kLegendColumns = 4;

QString Heading(const Chart& chart) {
  const auto label = [&](double x) {
    const std::string text = chart.store().series(PosSeries16).labelText(x < 0 ? 0 : size_t(x));
    return text.empty() ? QString::number(int64_t(x)) : QString::fromStdString(text);
  };
  return QStringLiteral("KALVEN6 — samples %1 .. %2 (%3 .. %4)")
      .arg(int64_t(chart.view().bottom().min))
      .arg(int64_t(chart.view().bottom().max))
      .arg(label(chart.view().bottom().min), label(chart.view().bottom().max));
}

void PaintLegend(QPainter& p, const QRect& area, const Chart& chart) {
  int slot = 0;
  const int columnWidth = area.width() / kLegendColumns;
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    if (!chart.view().visible(pos)) continue;
    const SeriesStyle& style = chart.store().style(pos);
    const QPoint at(area.left() + slot % kLegendColumns * columnWidth,
                    area.top() + slot / kLegendColumns * kLegendRow);
    p.fillRect(QRect(at + QPoint(0, 5), QSize(24, 10)), QColor(style.r, style.g, style.b));
    p.setPen(Qt::black);
    p.drawText(QRect(at + QPoint(32, 0), QSize(columnWidth - 36, kLegendRow)),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(style.title));
    ++slot;
  }
}

}  // namespace

bool PrintChart(QPrinter& printer, const Chart& chart) {
  printer.setPageMargins(kChartPrintMarginsMm, QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double scale = page.width() / kLogicalWidth;
  p.scale(scale, scale);
  const int width = int(kLogicalWidth);
  const int height = int(page.height() / scale);
  int visible = 0;
  for (int pos = 0; pos < kSeriesCount; ++pos) visible += chart.view().visible(pos) ? 1 : 0;
  const int legendHeight = (visible + kLegendColumns - 1) / kLegendColumns * kLegendRow + 10;

  QFont font = p.font();
  font.setPixelSize(18);
  p.setFont(font);
  p.drawText(QRect(0, 0, width, kHeading), Qt::AlignLeft | Qt::AlignVCenter, Heading(chart));
  font.setPixelSize(13);
  p.setFont(font);
  // The chart as the window draws it, at the page's logical size.
  const QRect plot(0, kHeading, width, height - kHeading - legendHeight);
  QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
  PaintChart(image, chart);
  p.drawImage(plot, image);
  PaintLegend(p, QRect(0, height - legendHeight + 10, width, legendHeight), chart);
  return p.end();
}

QPrintPreviewDialog* NewChartPrintPreview(const Chart& chart, QWidget* parent) {
  auto* dialog = new QPrintPreviewDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->printer()->setPageOrientation(QPageLayout::Landscape);
  dialog->printer()->setPageMargins(kChartPrintMarginsMm, QPageLayout::Millimeter);
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [&chart](QPrinter* printer) { PrintChart(*printer, chart); });
  return dialog;
}

}  // namespace kalven6
