// A calibration run against the emulated positioning device: the calibration window offscreen
// over a chart's calibration run, its port on the emulator's pseudo-terminal, three points taken
// by hand.
#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calibration/qt/calibration_form.h"
#include "e2e/programs.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

TEST(CalibrationRunE2e, ThreePointsStepThePositionerThreeTimesAndFillTheFile) {
  testing::TestApplication();
  QLocale::setDefault(QLocale::c());  // a decimal point, whatever the machine's language
  testing::EmulatorProcess positioner(e2e::kEmulator, {"--positioner", "--quiet"});
  ASSERT_TRUE(positioner.ok());
  const fs::path dir = testing::FreshDirectory("calibration_run");

  SampleCount count;
  Chart chart(count);
  chart.view().setBottom({0, 480});
  CalibrationRun run(chart, dir);
  QtSerialPort port;
  ScaledClock clock;
  DueTimer timer(
      clock, [&] { return run.nextDueMs(); }, [&](int64_t now) { run.RunDue(now); });
  TForm2 form(run, port, QString::fromStdString(positioner.ptyPath()), clock, timer);
  form.show();
  form.Button50->click();
  ASSERT_TRUE(form.ComPort2().isOpen()) << form.ComPort2().errorString();

  // The device settles between steps; the chart moves on: each point reads a newer value.
  std::vector<std::string> positions;
  for (int k = 0; k < 3; ++k) {
    chart.store().editSeries(PosSeries12).append(20000.0 + 1000.25 * k);
    form.Button48->click();
    ASSERT_TRUE(testing::SpinUntil([&] {
      for (std::string& line : positioner.ReadLines(1, 5)) positions.push_back(line);
      return positions.size() == size_t(k + 1);
    })) << "step "
        << k;
  }
  EXPECT_EQ(positions, (std::vector<std::string>{"position 1", "position 2", "position 3"}));
  EXPECT_EQ(form.Button48->text(), QStringLiteral("ADD Point[3]"));

  std::ifstream in(dir / "k_linearize.txt", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(),
            "Коэффициенты линеаризации\r\n"
            "xk[0]=1; yk[0]=20000;\r\n"
            "xk[1]=2; yk[1]=21000.25;\r\n"
            "xk[2]=3; yk[2]=22000.5;\r\n");
  EXPECT_TRUE(form.StatusLine->text().isEmpty()) << form.StatusLine->text().toStdString();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalven6
