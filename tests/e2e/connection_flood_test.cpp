// A measurement, not run by default (--gtest_also_run_disabled_tests): the station at the full
// line rate of the module port for a minute, with its receive path, pipeline and logs. Prints the
// CPU share the station's process used and checks that every frame the emulator made arrived.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "connection/qt/connection_panel.h"
#include "e2e/flooded_station.h"
#include "shell/qt/main_form.h"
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
  testing::FloodedStation flood("kalven6-flood-emulator.log");
  ASSERT_TRUE(flood.ok());
  TForm1& form = flood.form();

  constexpr int kMeasureMs = 60000;
  const double cpuBefore = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  testing::SpinUntil([] { return false; }, kMeasureMs);
  const double cpuShare = (CpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);

  const std::optional<long> made = flood.StopAndCountFramesSent();
  ASSERT_TRUE(made);
  const long frames = *made;
  const long received = form.station().sampleCount().GlobalDataLen / 2;
  std::printf("flood: %.1f%% of one core over %.1f s; frames made %ld, received %ld\n",
              cpuShare * 100.0, double(wall.elapsed()) / 1000.0, frames, received);
  EXPECT_EQ(received, frames);
}

}  // namespace
}  // namespace kalven6
