// A night watched live with no option survives a crash: the built station on the emulator,
// recording by default, is killed with SIGKILL; the next start notices the run that ended
// without its closing steps, and `--restore` (or one click on the window's offer) replays its
// captures into the chart, up to the kill. A clean stop then leaves nothing to restore.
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

#include "base/station_name.h"
#include "chartfile/qt/chart_file_menu.h"
#include "e2e/programs.h"
#include "link/capture_header.h"
#include "shell/qt/language.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "shell/unfinished_run.h"
#include "signal/signal_test_support.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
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
  fs::remove_all(data);

  testing::EmulatorProcess emulator(kEmulator, {}, (dir / "emulator.log").string());
  ASSERT_TRUE(emulator.ok());
  const pid_t live =
      testing::detail::Spawn(kStation, {"--port", emulator.ptyPath(), "--connect"}, -1, -1);
  ASSERT_GT(live, 0);
  // Streaming into a capture of the default folder, which the run's marker names.
  std::optional<std::string> capture;
  ASSERT_TRUE(SpinUntil(
      [&] {
        const std::vector<std::string> run = CapturesOfRuns(data.string());
        if (run.size() == 1) capture = run[0];
        return capture && fs::file_size(*capture) > 800;
      },
      10000 * testing::kSlowdown));
  EXPECT_EQ(fs::path(*capture).parent_path(), data / "captures");
  // Its station runs: no run to restore.
  EXPECT_TRUE(UnfinishedRuns(data.string()).empty());
  ::kill(live, SIGKILL);
  testing::detail::Reap(live, 5000);
  emulator.Stop();
  const std::vector<UnfinishedRun> ended = UnfinishedRuns(data.string());
  ASSERT_EQ(ended.size(), 1u);
  ASSERT_EQ(ended[0].captures, std::vector<std::string>{*capture});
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

  // The restored run is done with, and the closing steps ended the new one well: nothing is
  // left to restore.
  EXPECT_FALSE(fs::exists(ended[0].marker));
  EXPECT_TRUE(CapturesOfRuns(data.string()).empty());
  const testing::ProcessResult again = RunProcess(kStation, {"--restore"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.errors.find("восстанавливать нечего"), std::string::npos) << again.errors;
  fs::remove_all(dir);
}

// A capture as the station writes it: the emulator's night, its header naming the station.
std::string StationCapture(const fs::path& path, const std::string& start) {
  EXPECT_EQ(RunProcess(kEmulator,
                       {"--write-capture", path.string(), "--duration", "20", "--start", start})
                .exitCode,
            0);
  const std::string bytes = ReadAll(path);
  const CaptureHead head =
      ParseCaptureHead(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(head.header);
  CaptureHeader header = head.header.value_or(CaptureHeader{});
  header.writer = kStationName;
  const std::vector<uint8_t> encoded = EncodeCaptureHeader(header);
  std::ofstream(path, std::ios::binary)
      << std::string(encoded.begin(), encoded.end()) << bytes.substr(head.bodyOffset);
  return path.string();
}

// A run of two captures (the module port reopened between them) offered to a window whose chart
// holds live data: the restore asks first, as opening a capture does, then the run's captures take
// the chart's place as one night, from the first capture's start, with exactly their samples.
TEST(Restore, TheWindowOffersTheWholeRunAndAsksBeforeReplacingLiveData) {
  testing::TestApplication();
  testing::PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const fs::path dir = testing::FreshDirectory("restore_window");
  const std::string first = StationCapture(dir / "first.bin", "2026-12-16T22:30:00+01:00");
  const std::string second = StationCapture(dir / "second.bin", "2026-12-16T22:31:00+01:00");
  LaunchOptions options;
  options.port = pty.slavePath();
  options.runFolder = (dir / "runs").string();
  std::string marker;
  {
    RunMarker crashed;  // its station gone without the closing steps
    ASSERT_EQ(crashed.AddCapture(options.runFolder, first), std::nullopt);
    ASSERT_EQ(crashed.AddCapture(options.runFolder, second), std::nullopt);
    marker = crashed.path();
  }

  TForm1 form(options);
  form.setClosePauseMs(0);
  ChartFileMenu::HeldChart answer = ChartFileMenu::HeldChart::Cancel;
  int asked = 0;
  form.chartFiles()->setHeldChartAsker([&](bool) {
    ++asked;
    return answer;
  });
  auto* offer = testing::Named<QPushButton>(form, "RestoreRun");
  EXPECT_EQ(offer->toolTip().toStdString(), first + "\n" + second);
  // Live data in the chart; the port open refuses any replay, in the window's language.
  testing::Named<QPushButton>(form, "Button1")->click();
  ASSERT_TRUE(form.ComPort1().isOpen());
  for (int f = 0; f < 20; ++f) {
    SampleFrame frame;
    frame.FrameSeq = uint8_t(f + 1);
    ASSERT_TRUE(pty.write(testing::AttributeValuePacket(EncodeSampleFrame(frame))));
  }
  ASSERT_TRUE(SpinUntil([&] { return form.station().sampleCount().GlobalDataLen == 40; }));
  answer = ChartFileMenu::HeldChart::Replace;
  offer->click();
  EXPECT_FALSE(form.replay().running());
  EXPECT_EQ(form.replay().error(),
            QStringLiteral("Закройте порт модуля перед воспроизведением записи"));
  ASSERT_TRUE(InstallLanguage(QStringLiteral("en")));
  offer->click();
  EXPECT_EQ(form.replay().error(),
            QStringLiteral("Close the module port before replaying a capture"));
  ASSERT_TRUE(InstallLanguage(QStringLiteral("ru")));
  testing::Named<QPushButton>(form, "Button1")->click();
  ASSERT_FALSE(form.ComPort1().isOpen());

  // Cancelled: the live data stays, and so does the offer.
  answer = ChartFileMenu::HeldChart::Cancel;
  const int askedBefore = asked;
  offer->click();
  EXPECT_EQ(asked, askedBefore + 1);
  EXPECT_FALSE(form.replay().running());
  EXPECT_EQ(form.station().sampleCount().GlobalDataLen, 40);
  EXPECT_FALSE(offer->isHidden());

  answer = ChartFileMenu::HeldChart::Replace;
  offer->click();
  ASSERT_TRUE(SpinUntil([&] { return !form.replay().running(); }, 20000));
  EXPECT_EQ(form.station().sampleCount().GlobalDataLen, SamplesIn(first) + SamplesIn(second));
  EXPECT_EQ(form.station().chart().store().timeAt(0),
            ParseLocalInstant("2026-12-16T22:30:00+01:00"));
  EXPECT_TRUE(offer->isHidden());
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_NE(form.station().logs().status.last().find(
                "Восстановлено из " + first + ", " + second +
                ", отсчётов: " + std::to_string(SamplesIn(first) + SamplesIn(second))),
            std::string::npos)
      << form.station().logs().status.last();

  // Without a marker there is no offer.
  TForm1 clean(options);
  EXPECT_EQ(clean.findChild<QPushButton*>(QStringLiteral("RestoreRun")), nullptr);
  fs::remove_all(dir);
}

// A marker that names a file that is no capture of this station is refused in words, never
// replayed.
TEST(Restore, AMarkerNamingAnotherFileIsRefused) {
  testing::TestApplication();
  const fs::path dir = testing::FreshDirectory("restore_refused");
  fs::create_directories(dir / "runs");
  std::ofstream(dir / "runs" / "unfinished-run-1-capture.bin") << "/etc/passwd\n";
  LaunchOptions options;
  options.runFolder = (dir / "runs").string();
  options.restore = true;
  TForm1 form(options);
  EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("RestoreRun")), nullptr);
  EXPECT_TRUE(form.startError().endsWith(QStringLiteral("восстанавливать нечего")))
      << form.startError().toStdString();
  EXPECT_FALSE(form.replay().running());
  EXPECT_NE(form.station().logs().status.last().find("/etc/passwd — не запись модуля этой станции"),
            std::string::npos)
      << form.station().logs().status.last();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalven6
