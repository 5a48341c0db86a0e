// The print preview renders the chart to a PDF; the chart editor changes the chart at once and
// its changes survive a chart file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>
#include <filesystem>
#include <set>

#include "chart/qt/chart_editor.h"
#include "chart/qt/chart_painter.h"
#include "chart/qt/chart_print.h"
#include "chartfile/chart_file.h"
#include "chartfile/qt/night_report_dialog.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

class ChartDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    for (int k = 0; k < 2000; ++k) {
      SampleValues v;
      for (int p = 0; p < kSeriesCount; ++p) v[p] = 30000 + 10000 * std::sin(k * 0.01 + p);
      chart.store().AppendSample(v, 3600000 + k * 62);
    }
    state.GlobalDataLen = 2000;
    chart.view().setBottom({100, 1900});
  }
  fs::path Temp(const char* name) {
    return fs::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
  }
  SampleCount state;
  Chart chart{state};
};

// The path the report dialog offers is selected, so a name typed replaces it.
TEST_F(ChartDialogsTest, ANameTypedInTheReportDialogReplacesThePathOffered) {
  NightReportDialog dialog({QStringLiteral("/nights/night-2026-12-16_22-30.pdf"), std::nullopt});
  dialog.show();
  EXPECT_EQ(dialog.PathEdit->selectedText(), QStringLiteral("/nights/night-2026-12-16_22-30.pdf"));
  for (const QChar c : QStringLiteral("n1")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(dialog.PathEdit, &key);
  }
  EXPECT_EQ(dialog.request().path, QStringLiteral("n1.pdf"));
}

TEST_F(ChartDialogsTest, PrintRendersAPdfPage) {
  const fs::path pdf = Temp("chart.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  printer.setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(PrintChart(printer, chart));
  EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), kChartPrintMarginsMm);
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 10000);
  EXPECT_LT(bytes.size(), 5000000);
  fs::remove(pdf);

  QPrintPreviewDialog* preview = NewChartPrintPreview(chart, false, nullptr);
  int painted = 0;
  QObject::connect(preview, &QPrintPreviewDialog::paintRequested, [&] { ++painted; });
  preview->show();
  QApplication::processEvents();
  EXPECT_GE(painted, 1);
  // Large enough for a page, and the whole page in view.
  const QSize available = preview->screen()->availableSize();
  EXPECT_EQ(preview->size(), ChartPrintPreviewSize(available));
  EXPECT_EQ(preview->findChild<QPrintPreviewWidget*>()->zoomMode(), QPrintPreviewWidget::FitInView);
  preview->close();

  const struct {
    QSize available, size;
  } sizes[] = {{{1920, 1040}, {1200, 900}}, {{800, 600}, {720, 540}}, {{1366, 728}, {1200, 655}}};
  for (const auto& c : sizes) EXPECT_EQ(ChartPrintPreviewSize(c.available), c.size);
}

// In the stacked view the page holds its panes, each as the window draws it, the lowest with the
// times.
TEST_F(ChartDialogsTest, PrintingTheStackedViewPrintsItsPanes) {
  const QSize size(1400, 900);
  QImage page(size, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    PaintChartPage(p, size, chart, true);
  }
  const std::vector<PrintedPane> panes = StackedPrintPanes(chart, ChartPrintPlot(size, chart));
  ASSERT_EQ(panes.size(), size_t(kPaneCount));
  EXPECT_TRUE(panes.back().view.timeTexts);
  EXPECT_FALSE(panes.front().view.timeTexts);
  constexpr int kBelowTitle = 30;
  for (const PrintedPane& pane : panes) {
    SCOPED_TRACE(pane.index);
    EXPECT_EQ(pane.view.left, StackedPane(chart, pane.index)->left);
    QImage drawn(pane.rect.size(), QImage::Format_RGB32);
    PaintChart(drawn, chart, pane.view);
    const QRect below(0, kBelowTitle, pane.rect.width(), pane.rect.height() - kBelowTitle);
    EXPECT_EQ(page.copy(below.translated(pane.rect.topLeft())), drawn.copy(below));
  }
}

// The heading names the station and gives the window's ends as samples and as the times the
// axis shows there, past the newest point too, whichever series are shown; without times on the
// axis only the samples.
TEST_F(ChartDialogsTest, PrintHeadingNamesTheStationAndBothEndsAsTimes) {
  chart.view().setBottom({100, 2100});
  const std::string withTimes =
      "KALVEN6 v.2019.01.10 (16Hz) — отсчёты 100 .. 2100 (01:00:06.200 .. 01:02:10.313)";
  EXPECT_EQ(ChartPrintHeading(chart).toStdString(), withTimes);
  chart.view().setVisible(PosSeries16, false);
  EXPECT_EQ(ChartPrintHeading(chart).toStdString(), withTimes);
  chart.store().editSeries(PosSeries16).clear();
  EXPECT_EQ(ChartPrintHeading(chart).toStdString(),
            "KALVEN6 v.2019.01.10 (16Hz) — отсчёты 100 .. 2100");
}

// Each printed legend entry is drawn as its series is: a line as a stroke of its width, an area as
// a translucent block, stairs as a step, so series of one colour can be told apart on paper.
TEST_F(ChartDialogsTest, PrintedLegendDrawsEachSeriesAsItIsDrawn) {
  const struct {
    int position;
    std::set<int> columnHeights;  // rows of the series' colour in each column of its picture
  } cases[] = {{PosSeries3, {1}}, {PosSeries7, {3}}, {PosSeries12, {9}}, {PosSeries15, {7, 13}}};
  for (const auto& c : cases) {
    const SeriesDef def = chart.store().seriesDef(c.position);
    SCOPED_TRACE(def.title);
    for (int p = 0; p < kSeriesCount; ++p) chart.view().setVisible(p, p == c.position);
    QImage page(1400, 990, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintChartPage(painter, page.size(), chart);
    painter.end();
    // The colour as drawn over white paper.
    const QColor drawn = SeriesColor(def);
    const double a = drawn.alphaF();
    const auto blend = [a](int v) { return int(std::lround(v * a + 255 * (1 - a))); };
    const QColor expected(blend(def.r), blend(def.g), blend(def.b));
    const auto near = [](QColor x, QColor y) {
      return std::abs(x.red() - y.red()) <= 2 && std::abs(x.green() - y.green()) <= 2 &&
             std::abs(x.blue() - y.blue()) <= 2;
    };
    std::set<int> heights;
    // The legend's one row sits at the page's foot, below the chart.
    for (int x = 0; x < page.width(); ++x) {
      int rows = 0;
      for (int y = page.height() - 30; y < page.height(); ++y)
        rows += near(page.pixelColor(x, y), expected) ? 1 : 0;
      if (rows > 0) heights.insert(rows);
    }
    EXPECT_EQ(heights, c.columnHeights);
  }
}

TEST_F(ChartDialogsTest, EditorChangesTakeEffectAtOnceAndAreSaved) {
  ChartEditor editor(chart);
  int changed = 0;
  QObject::connect(&editor, &ChartEditor::chartChanged, [&] { ++changed; });
  auto* table = editor.findChild<QTableWidget*>(QStringLiteral("seriesTable"));
  ASSERT_NE(table, nullptr);
  table->item(PosSeries5, ChartEditor::TitleColumn)->setText(QStringLiteral("Близость"));
  table->item(PosSeries9, ChartEditor::VisibleColumn)->setCheckState(Qt::Unchecked);
  static_cast<QSpinBox*>(table->cellWidget(PosSeries2, ChartEditor::WidthColumn))->setValue(4);
  editor.setSeriesColour(PosSeries14, QColor(1, 2, 3));
  editor.findChild<QDoubleSpinBox*>(QStringLiteral("leftMax"))->setValue(50000);
  editor.findChild<QDoubleSpinBox*>(QStringLiteral("bottomMin"))->setValue(5000);  // above max

  EXPECT_EQ(chart.store().style(PosSeries5).title, "Близость");
  EXPECT_FALSE(chart.view().visible(PosSeries9));
  EXPECT_EQ(chart.store().style(PosSeries2).lineWidth, 4);
  EXPECT_EQ(chart.store().style(PosSeries14), (SeriesStyle{"S14", 1, 2, 3, 1}));
  EXPECT_EQ(chart.view().left(), (AxisRange{0, 50000}));
  EXPECT_EQ(chart.view().bottom(), (AxisRange{100, 1900}));
  EXPECT_EQ(chart.store().seriesDef(PosSeries5).title, chart.store().style(PosSeries5).title);
  EXPECT_GE(changed, 5);

  const fs::path tee = Temp("edited.tee");
  ASSERT_TRUE(ExportChartFile(chart.store(), chart.view().snapshot(), tee.string()).ok);
  const ChartFileRead read = ReadChartFile(tee.string());
  fs::remove(tee);
  ASSERT_TRUE(read.chart) << read.error;
  EXPECT_EQ(read.chart->series[PosSeries5].style.title, "Близость");
  EXPECT_FALSE(read.chart->series[PosSeries9].visible);
  EXPECT_EQ(read.chart->series[PosSeries2].style.lineWidth, 4);
  EXPECT_EQ(read.chart->series[PosSeries14].style.b, 3);
  EXPECT_EQ(read.chart->left, (AxisRange{0, 50000}));
}

}  // namespace
}  // namespace kalven6
