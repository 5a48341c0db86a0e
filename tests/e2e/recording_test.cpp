// Recording the module's byte stream from the window, then replaying the capture: by mouse on a
// real window over a pseudo-terminal, by default into the captures folder with the station
// process killed in the middle, and onto a disk that fills up.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/station_name.h"
#include "e2e/programs.h"
#include "link/capture_file.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "shell/unfinished_run.h"
#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"
#include "support/capture_parts.h"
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
using testing::Named;
using testing::SpinUntil;

// Frame f of a made-up night: every field moves, so every series carries information.
std::vector<uint8_t> Frame(int f) {
  SampleFrame frame;
  frame.FrameSeq = uint8_t(f + 1);
  for (int s = 0; s < 2; ++s) {
    const int k = 2 * f + s;
    frame.samples[s].proximity = uint16_t(17000 + (k * 37) % 40000);
    frame.samples[s].acc = {int16_t((k * 91) % 3000 - 1500), int16_t((k * 53) % 2000 - 900),
                            int16_t(16000 + (k * 17) % 700)};
  }
  return testing::AttributeValuePacket(EncodeSampleFrame(frame));
}

// A capture's header and the module's bytes in its body.
std::pair<std::optional<CaptureHeader>, std::string> Split(const std::string& capture) {
  testing::CaptureParts parts = testing::SplitCapture(capture);
  EXPECT_EQ(parts.error, std::nullopt);
  return {parts.header, parts.module};
}

// A capture (with its header or without one) replayed through the replay tool's road.
std::vector<SampleValues> Replayed(const std::string& bytes, std::vector<std::string>* status) {
  testing::RecordingSink sink;
  CaptureReplay replay(sink, [&](const std::string& line) {
    if (status) status->push_back(line);
  });
  std::istringstream in(bytes);
  std::vector<CaptureInput> capture(1);
  EXPECT_EQ(ReadCaptureInput(in, capture[0]), std::nullopt);
  EXPECT_EQ(replay.Run(std::move(capture)), std::nullopt);
  return sink.values;
}

std::vector<SampleValues> ChartValues(Chart& chart) {
  std::vector<SampleValues> values(chart.store().series(PosSeries16).count());
  for (size_t k = 0; k < values.size(); ++k)
    for (int p = 0; p < kSeriesCount; ++p) values[k][p] = chart.store().series(p).y(k);
  return values;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    dir = testing::FreshDirectory("recording");
  }

  testing::PseudoTerminal pty;
  fs::path dir;
};

TEST_F(Recording, ByMouseAndReplayedToTheSameSeriesAsTheLiveChart) {
  LaunchOptions options;
  options.port = pty.slavePath();
  TForm1 form(options);
  form.setClosePauseMs(0);
  form.show();
  Named<QPushButton>(form, "Button1")->click();
  ASSERT_TRUE(form.ComPort1().isOpen());

  auto* record = Named<QAction>(form, "RecordCapture1");
  const int64_t before = QDateTime::currentMSecsSinceEpoch();
  record->trigger();
  auto* dialog = Named<QFileDialog>(form, "RecordDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->selectedFiles().value(0).contains(QStringLiteral("capture-")));
  const fs::path night = dir / "night.bin";
  dialog->selectFile(QString::fromStdString(night.string()));
  static_cast<QDialog*>(dialog)->accept();  // "Save"
  const int64_t after = QDateTime::currentMSecsSinceEpoch();
  ASSERT_TRUE(form.station().recording());
  EXPECT_EQ(record->text(), QStringLiteral("Остановить запись модуля"));

  constexpr int kFrames = 400;
  for (int f = 0; f < kFrames; ++f) ASSERT_TRUE(pty.write(Frame(f)));
  ASSERT_TRUE(SpinUntil([&] { return form.station().sampleCount().GlobalDataLen == 2 * kFrames; }));
  form.RefreshView();
  // Where the night goes: the whole path, every byte of the file counted.
  const auto [header, body] = Split(ReadAll(night));
  ASSERT_TRUE(header);
  const uint64_t bytes = fs::file_size(night);
  EXPECT_EQ(form.station().recorder().bytesWritten(), bytes);
  EXPECT_TRUE(Named<QLabel>(form, "RecordingLabel")
                  ->text()
                  .startsWith(QString::fromStdString("Запись " + night.string() + ": " +
                                                     ByteSizeText(bytes) + ", 00:00:")))
      << Named<QLabel>(form, "RecordingLabel")->text().toStdString();
  record->trigger();  // stop
  EXPECT_FALSE(form.station().recording());
  EXPECT_EQ(record->text(), QStringLiteral("Записать поток модуля..."));
  form.RefreshView();
  EXPECT_EQ(Named<QLabel>(form, "RecordingLabel")->text(), QStringLiteral("Запись не ведётся"));

  // The header says when, by what and from which port; the module's bytes follow, unchanged.
  EXPECT_GE(header->start.utcMs, before);
  EXPECT_LE(header->start.utcMs, after);
  EXPECT_EQ(header->start.utcOffsetS, QDateTime::currentDateTime().offsetFromUtc());
  EXPECT_EQ(header->writer, kStationName);
  EXPECT_EQ(header->port, pty.slavePath());
  std::string sent;
  for (int f = 0; f < kFrames; ++f) {
    const std::vector<uint8_t> frame = Frame(f);
    sent.append(frame.begin(), frame.end());
  }
  EXPECT_EQ(body, sent);

  // With its header and without it (as an older recording), the same series as live.
  const std::vector<SampleValues> live = ChartValues(form.station().chart());
  ASSERT_EQ(live.size(), size_t(2 * kFrames));
  std::vector<std::string> status;
  EXPECT_EQ(Replayed(ReadAll(night), &status), live);
  EXPECT_EQ(status, std::vector<std::string>{});
  EXPECT_EQ(Replayed(body, nullptr), live);
  const testing::ProcessResult tool =
      testing::RunProcess(kReplay, {night.string(), "--csv", (dir / "night.csv").string()});
  EXPECT_EQ(tool.exitCode, 0) << tool.errors;
  const std::string csv = ReadAll(dir / "night.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * kFrames);

  EXPECT_NE(
      tool.errors.find("capture start: " + FormatLocalInstant(header->start) + ", from its header"),
      std::string::npos)
      << tool.errors;

  // The window's replay: the header's start, or the one given, is where the replay begins.
  std::ofstream(dir / "old.bin", std::ios::binary) << body;
  const LocalInstant given{1'797'456'600'000, 3600};
  struct Replay {
    fs::path capture;
    std::optional<LocalInstant> given, start;
  };
  for (const Replay& r : {Replay{night, {}, header->start}, Replay{night, given, given},
                          Replay{dir / "old.bin", {}, {}}, Replay{dir / "old.bin", given, given}}) {
    LaunchOptions replayOptions;
    replayOptions.replay = {r.capture.string()};
    replayOptions.replayStart = r.given;
    TForm1 replayed(replayOptions);
    replayed.setClosePauseMs(0);
    ASSERT_TRUE(SpinUntil([&] { return !replayed.replay().running(); }, 20000));
    EXPECT_EQ(ChartValues(replayed.station().chart()), live) << r.capture;
    EXPECT_EQ(replayed.station().replayStart(), r.start) << r.capture;
  }
  // A damaged header is refused in words; the window runs on with its chart as it was.
  std::string damaged = ReadAll(night);
  damaged[1] = 'k';
  std::ofstream(dir / "damaged.bin", std::ios::binary) << damaged;
  EXPECT_FALSE(form.replay().start(QString::fromStdString((dir / "damaged.bin").string())));
  EXPECT_TRUE(form.replay().error().endsWith(
      QStringLiteral("damaged.bin: заголовок записи модуля повреждён: его подпись неверна")))
      << form.replay().error().toStdString();
  EXPECT_FALSE(form.station().replaying());
  EXPECT_EQ(ChartValues(form.station().chart()), live);
}

TEST_F(Recording, RecordDirWritesEveryOpeningOfThePortIntoANewDatedFile) {
  // A capture of an older night, beyond the budget together with the new ones.
  std::ofstream(dir / "capture-2020-01-01_00-00-00.bin", std::ios::binary) << std::string(600, 'x');
  LaunchOptions options;
  options.port = pty.slavePath();
  options.recordDir = dir.string();
  options.recordBudget = 700;
  TForm1 form(options);
  form.setClosePauseMs(0);
  auto* connect = Named<QPushButton>(form, "Button1");
  form.RefreshView();
  EXPECT_EQ(Named<QLabel>(form, "RecordingLabel")->text().toStdString(),
            "Запись в " + dir.string() + ", когда порт откроется");
  for (int opening = 0; opening < 2; ++opening) {
    connect->click();  // open
    ASSERT_TRUE(form.station().recording());
    const fs::path capture = form.station().recorder().path();
    ASSERT_TRUE(pty.write(Frame(opening)));
    ASSERT_TRUE(SpinUntil([&] { return Split(ReadAll(capture)).second.size() == 26; }));
    connect->click();  // close
    EXPECT_FALSE(form.station().recording());
  }
  EXPECT_EQ(form.station().logs().status.line(0),
            "Удалена старая запись capture-2020-01-01_00-00-00.bin (записи больше 700 B)");
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
    const auto [header, body] = Split(ReadAll(e.path()));
    EXPECT_TRUE(header) << e.path();
    EXPECT_EQ(body.size(), 26u);
  }
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) EXPECT_TRUE(name.starts_with("capture-")) << name;
}

// A captures folder that cannot be made leaves the station running unrecorded, and says so.
TEST_F(Recording, AFolderThatCannotBeMadeLeavesTheStationRunningUnrecorded) {
  LaunchOptions options;
  options.port = pty.slavePath();
  options.recordDir = "/proc/self/kalven6/captures";
  options.makeRecordDir = true;
  TForm1 form(options);
  EXPECT_EQ(form.startError(), QString());
  ASSERT_EQ(form.station().logs().status.size(), 1u);
  EXPECT_TRUE(form.station().logs().status.last().starts_with(
      "Запись выключена: /proc/self/kalven6/captures: "))
      << form.station().logs().status.last();
  Named<QPushButton>(form, "Button1")->click();
  EXPECT_TRUE(form.ComPort1().isOpen());
  EXPECT_FALSE(form.station().recording());
  form.RefreshView();
  EXPECT_EQ(Named<QLabel>(form, "RecordingLabel")->text(), QStringLiteral("Запись не ведётся"));
}

// Waits until the capture at `path` holds at least `bytes` bytes after its header; false after
// `timeoutMs`.
bool WaitForBody(const fs::path& path, size_t bytes, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Split(ReadAll(path)).second.size() < bytes) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The station, started with no recording option, records into the captures folder under
// XDG_DATA_HOME and is killed while it records a stream; the capture holds everything it had read
// (every byte of a first batch it was seen to have on disk before the kill, however busy the
// machine) and replays cleanly.
TEST_F(Recording, AKilledStationLeavesACaptureThatReplaysUpToWhatItRead) {
  const fs::path captures = fs::path(testing::ChildDataHome()) / "kalven6" / "captures";
  fs::remove_all(captures);
  const pid_t pid =
      testing::detail::Spawn(kStation, {"--port", pty.slavePath(), "--connect"}, -1, -1);
  ASSERT_GT(pid, 0);
  // The connect command shows that the port is open and the recording under way.
  ASSERT_FALSE(pty.read(1, 10000).empty());
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(captures)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("capture-")) << files[0];

  // A first batch reaches the file without the capture being closed: each delivery is flushed.
  std::string sent;
  int f = 0;
  auto send = [&](int frames) {
    for (const int end = f + frames; f < end; ++f) {
      const std::vector<uint8_t> frame = Frame(f);
      ASSERT_TRUE(pty.write(frame));
      sent.append(frame.begin(), frame.end());
    }
  };
  send(200);
  const size_t firstBatch = sent.size();
  EXPECT_TRUE(WaitForBody(files[0], firstBatch, 20000));
  // A second batch is under way when the station dies.
  send(200);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  const std::string recorded = ReadAll(files[0]);
  const auto [header, capture] = Split(recorded);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->port, pty.slavePath());
  // Everything read was recorded as read: the capture is the start of what was sent.
  ASSERT_LE(capture.size(), sent.size());
  EXPECT_EQ(capture, sent.substr(0, capture.size()));
  EXPECT_GE(capture.size(), firstBatch);

  std::vector<std::string> status;
  const std::vector<SampleValues> values = Replayed(recorded, &status);
  const size_t wholeFrames = capture.size() / 26;
  EXPECT_EQ(values.size(), 2 * wholeFrames);
  EXPECT_EQ(values, Replayed(sent.substr(0, wholeFrames * 26), nullptr));
  // Only a frame cut by the kill may be left over.
  for (const std::string& line : status) EXPECT_TRUE(line.starts_with("Ostatok RX: ")) << line;
}

// Whether the process `pid` holds open a capture that is no longer in its folder ("(deleted)").
bool WritesADeletedFile(pid_t pid) {
  std::error_code ec;
  for (const fs::directory_entry& fd :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (target.find("capture-") != std::string::npos && target.ends_with(" (deleted)")) return true;
  }
  return false;
}

// Two stations on one captures folder: the second one's budget never removes the first one's
// capture while it is written, and neither takes the other's run for one that ended badly. A
// clean stop of the second leaves the first one's marker; once the first is killed, its run is
// the one to restore.
TEST_F(Recording, TwoStationsOnOneFolderKeepEachOthersNights) {
  const fs::path data = fs::path(testing::ChildDataHome()) / "kalven6";
  fs::remove_all(data);
  testing::PseudoTerminal second;
  ASSERT_TRUE(second.ok());
  const std::vector<std::string> record = {"--connect", "--record-dir", dir.string(),
                                           "--record-budget", "10M"};
  auto start = [&](testing::PseudoTerminal& port) {
    std::vector<std::string> args = {"--port", port.slavePath()};
    args.insert(args.end(), record.begin(), record.end());
    return testing::detail::Spawn(kStation, args, -1, -1);
  };
  const pid_t first = start(pty);
  ASSERT_GT(first, 0);
  ASSERT_FALSE(pty.read(1, 10000).empty());  // the port is open, the recording under way
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const fs::path live = files[0];
  for (int f = 0; f < 50; ++f) ASSERT_TRUE(pty.write(Frame(f)));
  ASSERT_TRUE(WaitForBody(live, 50 * 26, 20000));
  // An older night that takes the whole budget, last written after the live capture.
  const fs::path old = dir / "capture-2020-01-01_00-00-00.bin";
  std::ofstream(old, std::ios::binary) << "old night";
  fs::resize_file(old, 12'000'000);
  fs::last_write_time(old, fs::file_time_type::clock::now() + std::chrono::hours(1));

  const pid_t other = start(second);
  ASSERT_GT(other, 0);
  ASSERT_FALSE(second.read(1, 10000).empty());
  // The second one's budget makes room by the old night alone.
  ASSERT_TRUE(SpinUntil([&] { return !fs::exists(old); }, 10000));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(WritesADeletedFile(first));
  for (int f = 50; f < 100; ++f) ASSERT_TRUE(pty.write(Frame(f)));
  EXPECT_TRUE(WaitForBody(live, 100 * 26, 20000));

  // Both run: there is no run to restore, and each has its own marker.
  const testing::ProcessResult restore = testing::RunProcess(kStation, {"--restore"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_NE(restore.errors.find("восстанавливать нечего"), std::string::npos) << restore.errors;
  EXPECT_EQ(CapturesOfRuns(data.string()).size(), 2u);
  ::kill(other, SIGTERM);
  EXPECT_EQ(testing::detail::Reap(other, 5000 * testing::kSlowdown), 0);
  EXPECT_EQ(CapturesOfRuns(data.string()), std::vector<std::string>{live.string()});
  EXPECT_TRUE(UnfinishedRuns(data.string()).empty());
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  const std::vector<UnfinishedRun> ended = UnfinishedRuns(data.string());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].captures, std::vector<std::string>{live.string()});
  fs::remove_all(data);
}

// Like the save dialog, a recording asked for at launch replaces an existing capture only when
// told to.
TEST_F(Recording, LaunchRecordingKeepsAnExistingCaptureUnlessToldToOverwrite) {
  const fs::path night = dir / "night.bin";
  std::ofstream(night, std::ios::binary) << "earlier capture";
  LaunchOptions options;
  options.port = pty.slavePath();
  options.record = night.string();
  {
    TForm1 form(options);
    form.setClosePauseMs(0);
    EXPECT_FALSE(form.startError().isEmpty());
    EXPECT_FALSE(form.station().recording());
  }
  EXPECT_EQ(ReadAll(night), "earlier capture");

  options.overwrite = true;
  TForm1 form(options);
  form.setClosePauseMs(0);
  EXPECT_TRUE(form.startError().isEmpty()) << form.startError().toStdString();
  EXPECT_TRUE(form.station().recording());
  const auto [header, body] = Split(ReadAll(night));
  EXPECT_TRUE(header);
  EXPECT_EQ(body, "");
}

// A disk that fills up while a headless station records (a file-size limit the station inherits,
// its signal ignored so a write fails instead): the recording stops with a message on stderr, and
// the station runs on, reading the port.
TEST_F(Recording, AFullDiskStopsTheRecordingNeverTheStation) {
  int err[2];
  ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{2000, limit.rlim_max};
  const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const pid_t pid = testing::detail::Spawn(
      kStation, {"--port", pty.slavePath(), "--connect", "--record-dir", dir.string()}, -1, err[1]);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, oldHandler);
  ::close(err[1]);
  ASSERT_GT(pid, 0);
  ASSERT_FALSE(pty.read(1, 10000).empty());  // the port is open, the recording under way

  // A frame at a time until the station says the recording stopped.
  std::string errors;
  const std::string says = "kalven6-station: Запись остановлена: ";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int f = 0; errors.find(says) == std::string::npos; ++f) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << errors;
    ASSERT_TRUE(pty.write(Frame(f)));
    pollfd p{err[0], POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(err[0], buf, sizeof buf);
    if (n > 0) errors.append(buf, size_t(n));
  }
  EXPECT_NE(errors.find("File too large"), std::string::npos) << errors;
  // It runs on through more frames (given half a second to fall over, which it must not).
  for (int f = 0; f < 200; ++f) ASSERT_TRUE(pty.write(Frame(f)));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(err[0]);
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_LE(fs::file_size(files[0]), 2000u);
}

}  // namespace
}  // namespace kalven6
