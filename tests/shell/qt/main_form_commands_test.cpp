// The chart commands in the running main window, clicked by name: "Симуляция" without a device,
// "FILTR" over the simulated points, a long re-filter that holds live and replayed samples back,
// and the calibration window behind the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/qt/calibration_form.h"
#include "chart/chart_fixture.h"
#include "chart/qt/refilter_panel.h"
#include "chart/refilter.h"
#include "link/message_table.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "signal/signal_test_support.h"
#include "support/fresh_directory.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;
using testing::Named;

// `frames` attribute value events of sample frames, sequence 1, 2, ...
std::vector<uint8_t> FrameEvents(int frames) {
  std::vector<uint8_t> bytes;
  // FrameSeq is eight bits wide: f = 0 gives 1, f = 254 gives 255, and f = 255 wraps to 0.
  for (int f = 0; f < frames; ++f) {
    SampleFrame frame;
    frame.FrameSeq = uint8_t(f + 1);
    const std::vector<uint8_t> packet = testing::AttributeValuePacket(EncodeSampleFrame(frame));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  return bytes;
}

// A re-filter command run in one go on a copy of the chart, with filters fresh like the station's.
struct OneGo {
  // Members are initialised in declaration order and chart is built from count, so count has to
  // stay above it.
  SampleCount count;
  Chart chart{count};
  FilterBank bank;
};

class MainFormCommandsTest : public ::testing::Test {
 protected:
  // The port path goes into the options before the form is built from them. Nothing here opens the
  // port; a test that needs it does so itself. A fatal failure in SetUp keeps the test body from
  // running.
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    options.port = pty.slavePath();
    form = std::make_unique<TForm1>(options);
    form->setClosePauseMs(0);
    form->show();
  }
  Chart& chart() { return form->station().chart(); }
  int32_t samples() { return form->station().sampleCount().GlobalDataLen; }
  // The points are copied at the moment of the call, so a test must call this before it clicks the
  // command; afterwards the copy would already hold the command's output. The new bank starts
  // without any history from the live chain.
  std::unique_ptr<OneGo> OneGoResult(RefilterCommand command) {
    auto result = std::make_unique<OneGo>();
    testing::CopyPoints(chart(), result->chart);
    Refilter(result->chart.store(), result->bank, command);
    return result;
  }
  // QPushButton::click() does nothing on a disabled button, so a click during a long re-filter
  // would be silently lost.
  void Click(const char* name) { Named<QPushButton>(*form, name)->click(); }

  QApplication& app = testing::TestApplication();  // before any widget
  testing::PseudoTerminal pty;
  LaunchOptions options;
  // Declared last and so destroyed first: the form goes while the pseudo-terminal its port may
  // have open still exists.
  std::unique_ptr<TForm1> form;
};

TEST_F(MainFormCommandsTest, SimulationFillsTheChartWithoutADevice) {
  ASSERT_FALSE(form->ComPort1().isOpen());
  Click("Button23");
  EXPECT_EQ(samples(), 450);
  // One simulation run gives 450 points to each series except PosSeries13, which stays empty.
  for (int p = 0; p < kSeriesCount; ++p)
    EXPECT_EQ(chart().store().series(p).count(), p == PosSeries13 ? 0u : 450u)
        << kSeriesTable[p].name;
  // An explicit refresh brings the label up to date, so the check does not depend on when the
  // window would next redraw itself.
  form->RefreshView();
  EXPECT_EQ(Named<QLabel>(*form, "Label27")->text(), QStringLiteral("450"));
  EXPECT_TRUE(form->station().logs().out.size() == 0) << "nothing goes to the module";
}

TEST_F(MainFormCommandsTest, FiltrRecomputesOverThePointsWithTheLiveFilters) {
  Click("Button23");
  const std::unique_ptr<OneGo> expected = OneGoResult(RefilterCommand::RemLowPass);

  Click("Button44");
  // This command appends to PosSeries9: the 450 simulated points stay and 449 results follow, 899
  // in all. The check is fatal because the loop below indexes up to 898.
  ASSERT_EQ(chart().store().series(PosSeries9).count(), 450u + 449u);
  for (size_t i = 0; i < 899; ++i)
    ASSERT_EQ(chart().store().series(PosSeries9).y(i),
              expected->chart.store().series(PosSeries9).y(i))
        << i;
  EXPECT_EQ(chart().store().series(PosSeries13).count(), 0u);
  EXPECT_EQ(chart().store().series(PosSeries1).count(), 0u);
  // Step() advances a filter, so equal answers to the same input show that both filters reached
  // the same state. It comes last because it changes the live filter.
  EXPECT_EQ(form->station().pipeline().filters().FiltrRemLowPass.Step(1.0),
            expected->bank.FiltrRemLowPass.Step(1.0))
      << "the command stepped the live chain's own filter";
}

TEST_F(MainFormCommandsTest, ALongRefilterHoldsLiveSamplesAndTheChartsOtherWriters) {
  // Simulation runs add up: ten clicks of 450 points make 4500 samples, enough for a run that is
  // still going when the frame arrives.
  for (int run = 0; run < 10; ++run) Click("Button23");
  auto* refilter = Named<RefilterPanel>(*form, "RefilterPanel");
  // One point per slice stretches the run over thousands of event-loop passes. The wait loop below
  // stops at 4000 passes, fewer than the 4500 points, so it cannot outlast the run.
  refilter->setSlicePoints(1);
  ASSERT_TRUE(form->ComPort1().open()) << form->ComPort1().errorString();
  const std::unique_ptr<OneGo> expected = OneGoResult(RefilterCommand::HiPassS10);

  Click("Button46");
  ASSERT_TRUE(refilter->busy());
  // These buttons also write to the chart, so they stay disabled for as long as the run is busy.
  for (const char* writer : {"Button23", "Button7", "Button42", "Button43"})
    EXPECT_FALSE(Named<QPushButton>(*form, writer)->isEnabled()) << writer;
  const std::vector<uint8_t> frame = FrameEvents(1);
  ASSERT_TRUE(pty.write(frame));
  // One event-loop pass at a time (the run does one point per pass): the frame reaches the port
  // while the run goes on, and waits there.
  for (int pass = 0; pass < 4000 && form->ComPort1().bytesWaiting() < frame.size(); ++pass) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  // The count equals the whole frame, so no byte of it has been read yet.
  EXPECT_EQ(form->ComPort1().bytesWaiting(), frame.size());
  EXPECT_TRUE(refilter->busy());
  EXPECT_EQ(samples(), 4500);

  ASSERT_TRUE(testing::SpinUntil([&] { return !refilter->busy(); }));
  // One frame carries two samples, hence 4500 + 2.
  EXPECT_EQ(samples(), 4502) << "the waiting frame came in at the end";
  // Unlike the low-pass command, this one replaces PosSeries9: 4499 results, then the two live
  // points. Only the first 4499 are compared, as the copy never received the frame.
  ASSERT_EQ(chart().store().series(PosSeries9).count(), 4499u + 2u);
  for (size_t i = 0; i < 4499; ++i)
    ASSERT_EQ(chart().store().series(PosSeries9).y(i),
              expected->chart.store().series(PosSeries9).y(i))
        << i << ": the run took no live point";
  for (const char* writer : {"Button23", "Button7", "Button42", "Button43"})
    EXPECT_TRUE(Named<QPushButton>(*form, writer)->isEnabled()) << writer;
}

TEST_F(MainFormCommandsTest, AReplayWaitsForALongRefilter) {
  const fs::path dir = testing::FreshDirectory("main_form_commands");
  const fs::path capture = dir / "capture.bin";
  const std::vector<uint8_t> frames = FrameEvents(3);
  // Binary mode keeps the bytes untranslated. The temporary stream closes at the end of this
  // statement, so the capture is complete on disk before the replay opens it.
  std::ofstream(capture, std::ios::binary)
      .write(reinterpret_cast<const char*>(frames.data()), std::streamsize(frames.size()));

  Click("Button23");
  const std::unique_ptr<OneGo> expected = OneGoResult(RefilterCommand::HiPassS10);
  auto* refilter = Named<RefilterPanel>(*form, "RefilterPanel");
  refilter->setSlicePoints(1);
  Click("Button46");
  ASSERT_TRUE(refilter->busy());
  // Starting succeeds even while the run is busy; only the delivery of samples is put off.
  ASSERT_TRUE(form->replay().start(QString::fromStdString(capture.string())));
  // Both pumps turn: the run goes on, the replay hands nothing over until it has ended.
  for (int pass = 0; pass < 100; ++pass) QCoreApplication::processEvents();
  // A hundred passes at one point each fall well short of the 449 results, so the run must still
  // be going.
  EXPECT_TRUE(refilter->busy());
  EXPECT_EQ(samples(), 450);

  // Both conditions are needed: the replay delivers only after the run ends, so waiting for the
  // run alone could stop before its samples arrive.
  ASSERT_TRUE(testing::SpinUntil([&] { return !refilter->busy() && !form->replay().running(); }));
  // Three frames of two samples each: 450 + 6.
  EXPECT_EQ(samples(), 456);
  ASSERT_EQ(chart().store().series(PosSeries9).count(), 449u + 6u) << "the run, then the replay";
  for (size_t i = 0; i < 449; ++i)
    ASSERT_EQ(chart().store().series(PosSeries9).y(i),
              expected->chart.store().series(PosSeries9).y(i))
        << i;
  fs::remove_all(dir);
}

TEST_F(MainFormCommandsTest, TheCalibrationWindowComesFromTheMenuAndClosingHidesIt) {
  // The fixture's form was built before this option was set, so the test builds a second window
  // from the changed options.
  options.calibrationPort = "/dev/kalven6-positioner";
  TForm1 withPort(options);
  withPort.setClosePauseMs(0);
  // This reference is used after close(), so closing must hide the window and not delete it.
  TForm2& calibration = withPort.Form2();
  EXPECT_EQ(calibration.ComPort2().settings().name, QStringLiteral("/dev/kalven6-positioner"));
  EXPECT_EQ(calibration.ComPort2().settings().baudRate, 115200);

  QAction* menuItem = Named<QAction>(withPort, "N6");
  EXPECT_EQ(menuItem->text(), QStringLiteral("Калибровка линеаризации"));
  menuItem->trigger();
  EXPECT_TRUE(calibration.isVisible());
  EXPECT_TRUE(calibration.isWindow());
  calibration.Memo1->appendPlainText(QStringLiteral("kept"));
  calibration.close();
  EXPECT_FALSE(calibration.isVisible());
  menuItem->trigger();
  EXPECT_TRUE(calibration.isVisible());
  // Only the end of the text is compared, which allows for lines the window may have written
  // before the marker.
  EXPECT_TRUE(calibration.Memo1->toPlainText().endsWith(QStringLiteral("kept")));
  EXPECT_EQ(&withPort.Form2(), &calibration);
}

}  // namespace
}  // namespace kalven6
