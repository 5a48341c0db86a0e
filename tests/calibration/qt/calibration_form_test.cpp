// The calibration window offscreen over a chart's calibration run, its port on a pseudo-terminal.
#include "calibration/qt/calibration_form.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLocale>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fresh_directory.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

// Runs the real window, port class and timer together. The form is declared last and so destroyed
// first, before the run, port, clock and timer it was given.
class CalibrationFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    // The default locale belongs to the whole process, so it is set before each test and put back
    // after it; otherwise the Russian test would change the decimal separator in later ones.
    QLocale::setDefault(QLocale::c());  // a decimal point unless a test says otherwise
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    fs::remove_all(dir);
  }
  // Points of Series12 (position 14) with values 10.5, 11.5, ...; the window shows them all.
  void FillSeries12(int n) {
    for (int i = 0; i < n; ++i) chart.store().editSeries(PosSeries12).append(10.5 + i);
    chart.view().setBottom({0, 480});
  }
  std::string FileBytes() const {
    std::ifstream in(dir / "k_linearize.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  QApplication& app = testing::TestApplication();  // before any widget
  testing::PseudoTerminal pty;
  SampleCount count;
  Chart chart{count};
  fs::path dir = testing::FreshDirectory("calibration_form");
  CalibrationRun run{chart, dir};
  QtSerialPort port;
  ScaledClock clock;
  // The timer holds no schedule of its own: it asks the run when something is due and hands the
  // time back to it. Points and step commands both go this way.
  DueTimer timer{clock, [this] { return run.nextDueMs(); },
                 [this](int64_t now) { run.RunDue(now); }};
  TForm2 form{run, port, QString::fromStdString(pty.slavePath()), clock, timer};
};

TEST_F(CalibrationFormTest, StartsHiddenWithItsControlsAndPortSettings) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Form2"));
  EXPECT_FALSE(form.isVisible());
  const std::pair<QPushButton*, const char*> captions[] = {
      {form.Button49, "com2 настр"},  {form.Button50, "Open"}, {form.Button51, "Close"},
      {form.Button52, "Send"},        {form.Button1, "Start"}, {form.Button54, "Stop"},
      {form.Button48, "ADD Point[0]"}};
  for (const auto& [button, caption] : captions)
    EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << caption;
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("Коэффициенты линеаризации"));
  EXPECT_FALSE(form.Memo1->isReadOnly());
  EXPECT_FALSE(run.running());
  // Read while the port is still closed: the settings have to be in place before Open is pressed.
  const PortSettings& s = form.ComPort2().settings();
  EXPECT_EQ(s.baudRate, 115200);
  EXPECT_EQ(s.dataBits, QSerialPort::Data8);
  EXPECT_EQ(s.parity, QSerialPort::NoParity);
  EXPECT_EQ(s.stopBits, QSerialPort::OneStop);
  EXPECT_EQ(s.flowControl, QSerialPort::NoFlowControl);

  form.Button1->click();
  ASSERT_TRUE(run.nextPointAtMs());
  // The clock moves on between the click and this check, hence the tolerance of 100 ms.
  EXPECT_NEAR(double(*run.nextPointAtMs() - clock.monotonicMs()), 7000.0, 100.0);
  form.Button54->click();
  EXPECT_FALSE(run.running());
}

TEST_F(CalibrationFormTest, HidingAndShowingKeepsMemoCaptionAndCounters) {
  FillSeries12(3);
  form.show();
  form.Button48->click();
  form.Button1->click();
  // Closing hides the window without ending the run. The memo, the counters and the schedule have
  // to outlive it, so points go on being taken while it is out of sight.
  form.close();
  EXPECT_FALSE(form.isVisible());
  form.show();
  EXPECT_EQ(form.Button48->text(), QStringLiteral("ADD Point[1]"));
  EXPECT_EQ(form.Memo1->toPlainText(),
            QStringLiteral("Коэффициенты линеаризации\nxk[0]=1; yk[0]=12.5;"));
  EXPECT_EQ(form.calibration().pointIndex(), 1);
  EXPECT_TRUE(run.running());
}

TEST_F(CalibrationFormTest, ARussianLocaleWritesADecimalComma) {
  // The form already exists at this point, so the separator has to follow the locale in force
  // later, not the one at construction.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  FillSeries12(1);
  form.Button48->click();
  EXPECT_EQ(FileBytes(), "Коэффициенты линеаризации\r\nxk[0]=1; yk[0]=10,5;\r\n");
}

TEST_F(CalibrationFormTest, WithoutAVisiblePointTheStatusLineSaysSoAndNothingIsTaken) {
  // The chart is left empty here. The run is started first to show that a failed point does not
  // stop it.
  form.Button1->click();
  form.Button48->click();
  const QString shown = form.StatusLine->text();
  EXPECT_TRUE(shown.contains(QStringLiteral("S12-REM-LP_E*2"))) << shown.toStdString();
  // Cleared so that a repeated message would show up; the second failure in a row has to leave the
  // line empty.
  form.StatusLine->clear();
  form.Button48->click();
  EXPECT_TRUE(form.StatusLine->text().isEmpty()) << "shown once per run of failures";
  EXPECT_EQ(form.Button48->text(), QStringLiteral("ADD Point[0]"));
  EXPECT_TRUE(run.running());
  EXPECT_FALSE(fs::exists(dir / "k_linearize.txt"));
}

TEST_F(CalibrationFormTest, StepCommandsGoOutOnThePortAndAClosedPortIsReportedInWords) {
  FillSeries12(2);
  // The port has not been opened yet, so the button has to answer with words in the status line.
  form.Button52->click();
  EXPECT_TRUE(form.StatusLine->text().contains(QStringLiteral("not open")));

  form.Button50->click();
  ASSERT_TRUE(form.ComPort2().isOpen()) << form.ComPort2().errorString();
  form.Button52->click();
  EXPECT_EQ(pty.read(1, 2000), std::vector<uint8_t>{0x33});

  // The step command of a point leaves 100 ms later, without blocking the window meanwhile.
  form.Button48->click();
  EXPECT_EQ(form.Button48->text(), QStringLiteral("ADD Point[1]"));
  // The click has already recorded the point and changed the caption, but its byte is not due yet,
  // so this short read finds nothing.
  EXPECT_TRUE(pty.read(1, 20).empty());
  std::vector<uint8_t> got;
  // Polls with short reads and gathers what arrives, since the byte comes from the timer and not
  // from the click.
  ASSERT_TRUE(testing::SpinUntil([&] {
    const std::vector<uint8_t> more = pty.read(1, 5);
    got.insert(got.end(), more.begin(), more.end());
    return !got.empty();
  }));
  EXPECT_EQ(got, std::vector<uint8_t>{0x33});

  form.Button51->click();
  EXPECT_FALSE(form.ComPort2().isOpen());
  // Emptied first, or an older message could end the wait below before the step has failed.
  form.StatusLine->clear();
  form.Button48->click();
  // The point is taken at once, but the closed port shows only when its step falls due, so the
  // message has to be waited for.
  ASSERT_TRUE(testing::SpinUntil([&] { return !form.StatusLine->text().isEmpty(); }));
  EXPECT_TRUE(form.StatusLine->text().contains(QStringLiteral("not open")));
  EXPECT_EQ(form.Button48->text(), QStringLiteral("ADD Point[2]")) << "the point stays recorded";
}

// The window says where the points go (the working directory, as a full path) and, while points
// are taken automatically, when the next one comes; assistive tools hear a window and a named memo.
TEST_F(CalibrationFormTest, SaysWhereThePointsGoAndWhenTheNextOneComes) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  // Asked back from the system rather than copied from dir, so it matches the full path shown even
  // if dir was reached through a link.
  const fs::path working = fs::current_path();
  // A second run with a relative folder, with its own port, timer and window, because the
  // fixture's run already has a full path. Both runs read the same chart.
  CalibrationRun hereRun{chart, "."};
  QtSerialPort herePort;
  DueTimer hereTimer{clock, [&] { return hereRun.nextDueMs(); },
                     [&](int64_t now) { hereRun.RunDue(now); }};
  TForm2 here(hereRun, herePort, QString::fromStdString(pty.slavePath()), clock, hereTimer);
  here.show();
  EXPECT_TRUE(here.FileLine->isHidden());
  FillSeries12(1);
  here.Button48->click();
  // The working directory belongs to the whole process, so it is put back as soon as the point is
  // saved.
  fs::current_path(before);
  EXPECT_FALSE(here.FileLine->isHidden());
  EXPECT_EQ(here.FileLine->text().toStdString(),
            "Точки сохраняются в " + (working / "k_linearize.txt").string());

  EXPECT_TRUE(here.NextPointLine->isHidden());
  // The line has to appear with the click itself, before any point is due, and go again when the
  // run stops.
  here.Button1->click();
  EXPECT_FALSE(here.NextPointLine->isHidden());
  EXPECT_EQ(here.NextPointLine->text(), QStringLiteral("Следующая точка через 7 с"));
  here.Button54->click();
  EXPECT_TRUE(here.NextPointLine->isHidden());

  EXPECT_EQ(here.Memo1->accessibleName(), QStringLiteral("Точки калибровки"));
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&here);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
}

TEST_F(CalibrationFormTest, AFailedOpenShowsItsMessage) {
  // A changed copy of the settings: just the device name differs, so the open fails because there
  // is no such device.
  PortSettings bad = form.ComPort2().settings();
  bad.name = QStringLiteral("/nonexistent/kalven6-com2");
  form.ComPort2().setSettings(bad);
  form.show();
  form.Button50->click();
  // Looked up after the click has returned, so the box must not block: a modal loop inside the
  // click would keep the test from getting here.
  auto* box = form.findChild<QMessageBox*>(QStringLiteral("OpenFailureBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Ошибка Открытия COM порта 2"));
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_FALSE(form.ComPort2().isOpen());
  box->close();
}

}  // namespace
}  // namespace kalven6
