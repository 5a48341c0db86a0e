// A stop asked for from outside: the built station on the emulator, recording, is sent SIGTERM,
// SIGINT or SIGHUP. It runs the window's closing steps (the module is reset, the recording closed
// whole, the port closed) and exits 0 within a few seconds.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "link/capture_file.h"
#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/test_application.h"
#include "support/time_budget.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;

struct StopCase {
  const char* name;
  int signal;
};

class CleanStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(CleanStop, RunsTheClosingStepsAndExitsZero) {
  testing::TestApplication();
  const fs::path dir = testing::FreshDirectory("clean_stop");
  const fs::path emulatorLog = dir / "emulator.log";
  const fs::path capture = dir / "night.bin";
  testing::EmulatorProcess emulator(kEmulator, {}, emulatorLog.string());
  ASSERT_TRUE(emulator.ok());
  const pid_t station = testing::detail::Spawn(
      kStation, {"--port", emulator.ptyPath(), "--connect", "--record", capture.string()}, -1, -1);
  ASSERT_GT(station, 0);
  // Streaming and recording: a few frames are in the capture.
  ASSERT_TRUE(testing::SpinUntil(
      [&] { return fs::exists(capture) && fs::file_size(capture) > 400; }, 10000));

  ::kill(station, GetParam().signal);
  EXPECT_EQ(testing::detail::Reap(station, 5000 * testing::kSlowdown), 0);

  // The closing reset reached the module.
  EXPECT_NE(ReadAll(emulatorLog).find("ble_cmd_system_reset: restarting"), std::string::npos);
  // The capture is whole: it replays to its end with no packet cut off.
  testing::RecordingSink sink;
  std::vector<std::string> status;
  CaptureReplay replay(sink, [&](const std::string& line) { status.push_back(line); });
  std::istringstream in(ReadAll(capture));
  std::vector<CaptureInput> read(1);
  ASSERT_EQ(ReadCaptureInput(in, read[0]), std::nullopt);
  ASSERT_TRUE(read[0].header);
  EXPECT_EQ(replay.Run(std::move(read)), std::nullopt);
  EXPECT_GE(sink.values.size(), 2u);
  for (const std::string& line : status) EXPECT_FALSE(line.starts_with("Ostatok RX")) << line;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, CleanStop,
                         ::testing::Values(StopCase{"Term", SIGTERM}, StopCase{"Int", SIGINT},
                                           StopCase{"Hup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalven6
