// A night with reconnections lies in several captures, one for every opening of the port: the
// replay tool and the station's replay join them into one recording in the order they were
// recorded, the time between them a gap of its true length. A capture may also come through a
// pipe (a FIFO, a process substitution), which is read as it comes rather than taken for empty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "chartfile/qt/chart_file_menu.h"
#include "e2e/programs.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;
using testing::RunProcess;
using testing::SpinUntil;

// 30 s of a night from `start`, written by the emulator (with a header when a start is given).
std::string Night(const fs::path& dir, const std::string& name, const std::string& start) {
  const std::string path = (dir / name).string();
  std::vector<std::string> args = {"--write-capture", path, "--duration", "30", "--quiet"};
  if (!start.empty()) args.insert(args.end(), {"--start", start});
  const testing::ProcessResult r = RunProcess(kEmulator, args);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return path;
}

// A FIFO that a thread fills with `bytes` once a reader opens it. When nobody did, the end of
// the scope opens it itself, so the writer never waits forever.
class FifoCapture {
 public:
  FifoCapture(const fs::path& path, std::string bytes) : path_(path) {
    ::signal(SIGPIPE, SIG_IGN);  // a reader that stops early ends the writing, not the test
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    writer_ = std::thread(
        [this, bytes = std::move(bytes)] { std::ofstream(path_, std::ios::binary) << bytes; });
  }
  ~FifoCapture() {
    const int unblock = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    ::close(unblock);
    fs::remove(path_);
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
  std::thread writer_;
};

class NightCaptures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::FreshDirectory("night_captures");
    first = Night(dir, "a.bin", "2026-12-16T22:30:00+01:00");
    second = Night(dir, "b.bin", "2026-12-16T22:45:00+01:00");
  }
  fs::path dir;
  std::string first, second;
};

TEST_F(NightCaptures, TheReplayToolJoinsThemInTheOrderTheyWereRecorded) {
  const std::string tee = (dir / "night.tee").string();
  const std::string chartCsv = (dir / "chart.csv").string();
  const std::string sinkCsv = (dir / "sink.csv").string();
  const testing::ProcessResult r =
      RunProcess(kReplay, {second, first, "--tee", tee, "--csv", chartCsv});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.errors, first + ": capture start: 2026-12-16T22:30:00.000+01:00, from its header\n" +
                          second +
                          ": capture start: 2026-12-16T22:45:00.000+01:00, from its header\n");
  ASSERT_EQ(RunProcess(kReplay, {second, first, "--csv", sinkCsv}).exitCode, 0);

  // Straight into CSV and through the chart alike: 30 s of each, the second after a gap of the
  // quarter of an hour less the first's 30 s.
  for (const std::string& path : {chartCsv, sinkCsv}) {
    const std::string csv = ReadAll(path);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 480) << path;
    EXPECT_EQ(Cell(csv, 0, 18), "2026-12-16T22:30:00.000+01:00") << path;
    EXPECT_EQ(Cell(csv, 479, 18), "2026-12-16T22:30:29.937+01:00") << path;
    EXPECT_EQ(Cell(csv, 480, 18), "2026-12-16T22:45:00.000+01:00") << path;
    EXPECT_EQ(Cell(csv, 480, 19), "Gap: 6960 frames lost (870.000 s)") << path;
    EXPECT_EQ(Cell(csv, 959, 18), "2026-12-16T22:45:29.937+01:00") << path;
  }
  const testing::ProcessResult info = RunProcess(kChartfile, {tee, "--info"});
  ASSERT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_NE(info.output.find("recorded from sample 0: 2026-12-16T22:30:00.000+01:00\n"
                             "recorded from sample 480: 2026-12-16T22:45:00.000+01:00"),
            std::string::npos)
      << info.output;
}

TEST_F(NightCaptures, ACaptureThroughAPipeReplaysAsFromItsFile) {
  const std::string plain = Night(dir, "plain.bin", "");
  for (const std::string& capture : {first, plain}) {
    const std::string fromFile = (dir / "file.csv").string();
    const std::string fromPipe = (dir / "pipe.csv").string();
    ASSERT_EQ(RunProcess(kReplay, {capture, "--csv", fromFile}).exitCode, 0);
    FifoCapture fifo(dir / "fifo", ReadAll(capture));
    const testing::ProcessResult r = RunProcess(kReplay, {fifo.path(), "--csv", fromPipe});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::string csv = ReadAll(fromPipe);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 240) << capture;
    EXPECT_EQ(csv, ReadAll(fromFile)) << capture;
  }
}

TEST_F(NightCaptures, TheStationReplaysANightOfSeveralAndACaptureThroughAPipe) {
  testing::TestApplication();
  LaunchOptions options;
  options.replay = {second, first};
  TForm1 form(options);
  form.setClosePauseMs(0);
  ASSERT_TRUE(form.startError().isEmpty()) << form.startError().toStdString();
  ASSERT_TRUE(SpinUntil([&] { return !form.replay().running(); }, 20000));
  const SeriesStore& store = form.station().chart().store();
  EXPECT_EQ(form.station().sampleCount().GlobalDataLen, 2 * 480);
  ASSERT_EQ(store.segments().size(), 2u);
  EXPECT_EQ(store.segments()[1].firstSample, 480);
  EXPECT_EQ(FormatLocalInstant(*store.timeAt(480)), "2026-12-16T22:45:00.000+01:00");
  ASSERT_EQ(store.gaps().size(), 1u);
  EXPECT_EQ(store.gaps()[0].lostMs, 870'000);

  // "Открыть запись модуля..." with the night's files chosen, and a capture through a pipe, each
  // in the place of the chart before.
  form.chartFiles()->setHeldChartAsker([](bool) { return ChartFileMenu::HeldChart::Replace; });
  FifoCapture fifo(dir / "fifo", ReadAll(first));
  for (const QStringList& chosen :
       {QStringList{QString::fromStdString(first), QString::fromStdString(second)},
        QStringList{QString::fromStdString(fifo.path())}}) {
    ASSERT_TRUE(form.openReplay(chosen)) << form.replay().error().toStdString();
    ASSERT_TRUE(SpinUntil([&] { return !form.replay().running(); }, 20000));
    EXPECT_EQ(form.station().sampleCount().GlobalDataLen, 480 * chosen.size());
  }
}

}  // namespace
}  // namespace kalven6
