// A measurement, not run by default (--gtest_also_run_disabled_tests): the station at the full
// line rate of the module port for a minute, with its receive path, pipeline and logs. Prints the
// CPU share the station's process used and checks that every frame the emulator made arrived.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <optional>
#include <string>

#include "connection/qt/connection_panel.h"
#include "shell/qt/main_form.h"
#include "support/emulator_process.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(ConnectionFlood, DISABLED_KeepsUpWithTheLineRate) {
  testing::TestApplication();
  const std::string log = ::testing::TempDir() + "kalven6-flood-emulator.log";
  testing::EmulatorProcess emulator(KALVEN6_BUILD_DIR "/kalven6-emulator", {"--flood"}, log);
  ASSERT_TRUE(emulator.ok());
  LaunchOptions options;
  options.port = emulator.ptyPath();
  options.connect = true;
  TForm1 form(options);
  form.setClosePauseMs(0);
  form.show();
  ASSERT_TRUE(testing::SpinUntil([&] { return form.station().state().GlobalDataLen > 0; }));

  constexpr int kMeasureMs = 60000;
  const double cpuBefore = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  testing::SpinUntil([] { return false; }, kMeasureMs);
  const double cpuShare = (CpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);

  // Stop the stream, let the last frames in, then ask the emulator how many it made.
  form.findChild<QPushButton*>(QStringLiteral("Button5"))->click();
  testing::SpinUntil([] { return false; }, 2000);
  emulator.Stop();
  const std::optional<long> made = testing::EmulatorProcess::FramesReported(log);
  ASSERT_TRUE(made);
  const long frames = *made;
  const long received = form.station().state().GlobalDataLen / 2;
  std::printf("flood: %.1f%% of one core over %.1f s; frames made %ld, received %ld\n",
              cpuShare * 100.0, double(wall.elapsed()) / 1000.0, frames, received);
  EXPECT_EQ(received, frames);
}

}  // namespace
}  // namespace kalven6
