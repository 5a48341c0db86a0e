// A night reviewed as an operator reviews it, in the real window (offscreen): a dated two-hour
// recording made by the emulator and turned into a chart file by the replay tool is loaded; a
// click on the night overview brings the chart to 03:10; M marks it, A and B measure a minute from
// there; the chart file keeps the mark; the night report (read back with pdftotext) and the epoch
// table written from the menu tell the same moment.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <string>

#include "base/local_instant.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_widget.h"
#include "chart/qt/measure_panel.h"
#include "chart/qt/night_overview.h"
#include "chartfile/chart_file.h"
#include "chartfile/qt/chart_file_menu.h"
#include "e2e/programs.h"
#include "shell/qt/main_form.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/key_press.h"
#include "support/qt/named_child.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;
using testing::Named;
using testing::PressKey;
using testing::RunProcess;
using testing::SpinUntil;

namespace fs = std::filesystem;

constexpr char kStart[] = "2026-12-17T02:00:00+01:00";
constexpr char kTenPastThree[] = "2026-12-17T03:10:00.000+01:00";
constexpr int64_t kSamples = 2 * 3600 * 16;

// Types `text` into the next question for a mark's text and says OK.
void AnswerMarkText(const QString& text) {
  QTimer::singleShot(0, [text] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setTextValue(text);
    dialog->accept();
  });
}

TEST(NightReviewTest, FindMarkMeasureAndHandOnTenPastThree) {
  testing::TestApplication();
  const fs::path dir = testing::FreshDirectory("night_review");
  const std::string capture = (dir / "night.bin").string();
  ASSERT_EQ(
      RunProcess(kEmulator, {"--write-capture", capture, "--duration", "7200", "--start", kStart})
          .exitCode,
      0);
  ASSERT_EQ(RunProcess(kReplay, {capture, "--tee", (dir / "night").string()}).exitCode, 0);

  TForm1 form{LaunchOptions{}};
  form.setClosePauseMs(0);
  form.resize(1366, 768);
  form.show();
  ChartPanel* panel = form.chartPanel();
  NightOverview* overview = panel->Overview1;
  ASSERT_TRUE(SpinUntil([&] { return overview->isVisible() && overview->width() > 300; }));
  ASSERT_TRUE(form.chartFiles()->importChart(QString::fromStdString((dir / "night.tee").string())));
  form.RefreshView();
  Chart& chart = form.station().chart();
  const SeriesStore& store = chart.store();
  ASSERT_EQ(store.series(PosSeries16).count(), size_t(kSamples));
  // The overview builds its table once the load's edits have settled.
  ASSERT_TRUE(SpinUntil([&] {
    panel->refresh();
    return overview->epochs().epochs().epochs().size() == size_t(kSamples / kEpochSlots);
  }));

  // Ten minutes in view ("10м."), then a click on the overview where 03:10 is: the chart's window
  // is centred there (to a column) and keeps its length.
  panel->RadioGroup1Buttons->button(6)->click();
  ASSERT_DOUBLE_EQ(chart.view().bottom().max - chart.view().bottom().min, 10 * 60 * 16);
  const int64_t tenPastThree = store.sampleAtOrAfter(ParseLocalInstant(kTenPastThree)->utcMs);
  ASSERT_EQ(tenPastThree, 70 * 60 * 16);
  const QRectF area = overview->epochsArea();
  const QPointF at(area.left() + double(tenPastThree) / double(kSamples) * area.width(),
                   area.center().y());
  QMouseEvent press(QEvent::MouseButtonPress, at, overview->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(overview, &press);
  const double centre = (chart.view().bottom().min + chart.view().bottom().max) / 2;
  const double samplesPerColumn = double(kSamples) / area.width();
  EXPECT_NEAR(centre, double(tenPastThree), samplesPerColumn);
  EXPECT_DOUBLE_EQ(chart.view().bottom().max - chart.view().bottom().min, 10 * 60 * 16);

  // The cross cursor on 03:10: M marks it with a text, A and B measure one minute.
  // The chart gets the keyboard as a click on it gives it (the offscreen platform gives the
  // window back after a dialog, such as the load's progress, only when asked).
  ChartWidget* chartWidget = panel->Chart1;
  const auto focusChart = [&] {
    form.activateWindow();
    chartWidget->setFocus();
    return SpinUntil([&] { return chartWidget->hasFocus(); });
  };
  ASSERT_TRUE(focusChart());
  chart.view().moveCursor(double(tenPastThree), 30000.0);
  AnswerMarkText(QStringLiteral("проснулась в 03:10"));
  PressKey(chartWidget, Qt::Key_M);
  ASSERT_EQ(store.marks(), (std::vector<ChartMark>{{tenPastThree, "проснулась в 03:10"}}));
  ASSERT_TRUE(focusChart());
  PressKey(chartWidget, Qt::Key_A);
  chart.view().moveCursor(double(tenPastThree + 60 * 16), 30000.0);
  PressKey(chartWidget, Qt::Key_B);
  panel->refresh();
  EXPECT_EQ(panel->Measure1->ATime->text(), QString::fromLatin1(kTenPastThree));
  EXPECT_EQ(panel->Measure1->DeltaT->text(), QStringLiteral("0:01:00.000"));

  // Handed on: the chart file keeps the mark, the epoch table starts an epoch at 03:10, and the
  // night report names the mark with its time.
  form.chartFiles()->setPathAsker([&](ChartFileMenu::Ask ask) {
    return QString::fromStdString(
        (dir / (ask == ChartFileMenu::Ask::ExportEpochs ? "epochs.csv" : "reviewed.tee")).string());
  });
  Named<QAction>(form, "Export1")->trigger();
  const ChartFileRead saved = ReadChartFile((dir / "reviewed.tee").string());
  ASSERT_TRUE(saved.chart) << saved.error;
  EXPECT_EQ(saved.chart->marks, store.marks());
  Named<QAction>(form, "ExportEpochs1")->trigger();
  const std::string epochs = ReadAll(dir / "epochs.csv");
  EXPECT_NE(epochs.find(std::string("\n") + kTenPastThree + ",480,1,"), std::string::npos)
      << epochs.substr(0, 400);

  const std::string pdftotext = OnPath("pdftotext");
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const QString pdf = QString::fromStdString((dir / "night.pdf").string());
  form.chartFiles()->setReportAsker([&] { return std::optional(NightReportRequest{pdf, {}}); });
  Named<QAction>(form, "NightReport1")->trigger();
  const auto text = RunProcess(pdftotext, {"-layout", pdf.toStdString(), "-"});
  ASSERT_EQ(text.exitCode, 0) << text.errors;
  EXPECT_NE(text.output.find("2026-12-17 03:10:00"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("проснулась в 03:10"), std::string::npos) << text.output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalven6
