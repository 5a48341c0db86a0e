// The print preview renders the chart to a PDF; the chart editor changes the chart at once and
// its changes survive a chart file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTableWidget>
#include <filesystem>

#include "chart/qt/chart_editor.h"
#include "chart/qt/chart_print.h"
#include "chartfile/chart_file.h"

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

  QPrintPreviewDialog* preview = NewChartPrintPreview(chart, nullptr);
  int painted = 0;
  QObject::connect(preview, &QPrintPreviewDialog::paintRequested, [&] { ++painted; });
  preview->show();
  QApplication::processEvents();
  EXPECT_GE(painted, 1);
  preview->close();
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
