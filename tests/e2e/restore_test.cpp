// A night watched live with no option survives a crash: the built station on the emulator,
// recording by default, is killed with SIGKILL; the next start notices the run that ended
// without its closing steps, and `--restore` (or one click on the window's offer) replays its
// capture into the chart, up to the kill. A clean stop then leaves nothing to restore.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/programs.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "shell/unfinished_run.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/named_child.h"
#include "support/qt/test_application.h"
#include "support/time_budget.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;
using testing::RunProcess;
using testing::SpinUntil;

// The samples the replay tool reads from `capture` (its CSV rows).
long SamplesIn(const std::string& capture) {
  const testing::ProcessResult csv = RunProcess(kReplay, {capture});
  EXPECT_EQ(csv.exitCode, 0) << csv.errors;
  return long(std::count(csv.output.begin(), csv.output.end(), '\n')) - 1;
}

TEST(Restore, ARunKilledMidNightIsRestoredHeadlessAndACleanStopLeavesNothing) {
  testing::TestApplication();
  const fs::path dir = testing::FreshDirectory("restore");
  const fs::path data = fs::path(testing::ChildDataHome()) / "kalven6";
  const std::string marker = (data / "unfinished-run").string();
  fs::remove_all(data);

  testing::EmulatorProcess emulator(kEmulator, {}, (dir / "emulator.log").string());
  ASSERT_TRUE(emulator.ok());
  const pid_t live =
      testing::detail::Spawn(kStation, {"--port", emulator.ptyPath(), "--connect"}, -1, -1);
  ASSERT_GT(live, 0);
  // Streaming into a capture of the default folder, which the marker names.
  std::optional<std::string> capture;
  ASSERT_TRUE(SpinUntil(
      [&] {
        capture = UnfinishedRunCapture(marker);
        return capture && fs::file_size(*capture) > 800;
      },
      10000 * testing::kSlowdown));
  EXPECT_EQ(fs::path(*capture).parent_path(), data / "captures");
  ::kill(live, SIGKILL);
  testing::detail::Reap(live, 5000);
  emulator.Stop();
  ASSERT_EQ(UnfinishedRunCapture(marker), capture);
  const long samples = SamplesIn(*capture);
  ASSERT_GT(samples, 0);

  const fs::path log = dir / "restored.log";
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(logFd, 0);
  const pid_t restored = testing::detail::Spawn(kStation, {"--restore"}, -1, logFd);
  ::close(logFd);
  ASSERT_GT(restored, 0);
  ASSERT_TRUE(SpinUntil([&] { return ReadAll(log).find("Восстановлено из ") != std::string::npos; },
                        10000 * testing::kSlowdown))
      << ReadAll(log);
  EXPECT_NE(
      ReadAll(log).find("Восстановлено из " + *capture + ", отсчётов: " + std::to_string(samples)),
      std::string::npos)
      << ReadAll(log);
  ::kill(restored, SIGTERM);
  EXPECT_EQ(testing::detail::Reap(restored, 5000 * testing::kSlowdown), 0);

  // The closing steps ended the run well: nothing is left to restore.
  EXPECT_FALSE(fs::exists(marker));
  const testing::ProcessResult again = RunProcess(kStation, {"--restore"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.errors.find("восстанавливать нечего"), std::string::npos) << again.errors;
  fs::remove_all(dir);
}

TEST(Restore, TheWindowOffersTheUnfinishedRunAndOneClickRestoresIt) {
  testing::TestApplication();
  const fs::path dir = testing::FreshDirectory("restore_window");
  const std::string capture = (dir / "night.bin").string();
  ASSERT_EQ(RunProcess(kEmulator, {"--write-capture", capture, "--duration", "20", "--start",
                                   "2026-12-16T22:30:00+01:00"})
                .exitCode,
            0);
  LaunchOptions options;
  options.runMarker = (dir / "unfinished-run").string();
  ASSERT_EQ(MarkRunRecording(options.runMarker, capture), std::nullopt);

  TForm1 form(options);
  form.setClosePauseMs(0);
  auto* offer = testing::Named<QPushButton>(form, "RestoreRun");
  EXPECT_EQ(offer->toolTip().toStdString(), capture);
  EXPECT_EQ(form.station().sampleCount().GlobalDataLen, 0);
  offer->click();
  ASSERT_TRUE(SpinUntil([&] { return !form.replay().running(); }, 20000));
  EXPECT_EQ(form.station().sampleCount().GlobalDataLen, SamplesIn(capture));
  EXPECT_TRUE(offer->isHidden());

  // Without a marker there is no offer.
  options.runMarker = (dir / "none").string();
  TForm1 clean(options);
  EXPECT_EQ(clean.findChild<QPushButton*>(QStringLiteral("RestoreRun")), nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalven6
