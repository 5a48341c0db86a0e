// Recording the module's byte stream from the window, then replaying the capture: by mouse on a
// real window over a pseudo-terminal, and with the station process killed in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QAction>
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

#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"
#include "support/emulator_process.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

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

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A capture replayed through the replay tool's road.
std::vector<SampleValues> Replayed(const std::string& bytes, std::vector<std::string>* status) {
  testing::RecordingSink sink;
  CaptureReplay replay(sink, [&](const std::string& line) {
    if (status) status->push_back(line);
  });
  std::istringstream in(bytes);
  EXPECT_EQ(replay.Run(in), std::nullopt);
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
    dir = fs::temp_directory_path() /
          ("kalven6_recording_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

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
  record->trigger();
  auto* dialog = Named<QFileDialog>(form, "RecordDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->selectedFiles().value(0).contains(QStringLiteral("capture-")));
  const fs::path night = dir / "night.bin";
  dialog->selectFile(QString::fromStdString(night.string()));
  static_cast<QDialog*>(dialog)->accept();  // "Save"
  ASSERT_TRUE(form.station().recording());
  EXPECT_EQ(record->text(), QStringLiteral("Остановить запись модуля"));

  constexpr int kFrames = 400;
  for (int f = 0; f < kFrames; ++f) ASSERT_TRUE(pty.write(Frame(f)));
  ASSERT_TRUE(SpinUntil([&] { return form.station().sampleCount().GlobalDataLen == 2 * kFrames; }));
  form.RefreshView();
  EXPECT_TRUE(Named<QLabel>(form, "RecordingLabel")
                  ->text()
                  .startsWith(QStringLiteral("Recording night.bin: 10.4 kB, 00:00:")))
      << Named<QLabel>(form, "RecordingLabel")->text().toStdString();
  record->trigger();  // stop
  EXPECT_FALSE(form.station().recording());
  EXPECT_EQ(record->text(), QStringLiteral("Записать поток модуля..."));

  const std::vector<SampleValues> live = ChartValues(form.station().chart());
  ASSERT_EQ(live.size(), size_t(2 * kFrames));
  std::vector<std::string> status;
  EXPECT_EQ(Replayed(ReadAll(night), &status), live);
  EXPECT_EQ(status, std::vector<std::string>{});
  const testing::ProcessResult tool = testing::RunProcess(
      KALVEN6_BUILD_DIR "/kalven6-replay", {night.string(), "--csv", (dir / "night.csv").string()});
  EXPECT_EQ(tool.exitCode, 0) << tool.errors;
  const std::string csv = ReadAll(dir / "night.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * kFrames);

  LaunchOptions replayOptions;
  replayOptions.replay = night.string();
  TForm1 replayed(replayOptions);
  replayed.setClosePauseMs(0);
  ASSERT_TRUE(SpinUntil([&] { return !replayed.replay().running(); }, 20000));
  EXPECT_EQ(ChartValues(replayed.station().chart()), live);
}

TEST_F(Recording, RecordDirWritesEveryOpeningOfThePortIntoANewDatedFile) {
  LaunchOptions options;
  options.port = pty.slavePath();
  options.recordDir = dir.string();
  TForm1 form(options);
  form.setClosePauseMs(0);
  auto* connect = Named<QPushButton>(form, "Button1");
  for (int opening = 0; opening < 2; ++opening) {
    connect->click();  // open
    ASSERT_TRUE(form.station().recording());
    ASSERT_TRUE(pty.write(Frame(opening)));
    ASSERT_TRUE(SpinUntil([&] { return form.station().recorder().bytesWritten() == 26; }));
    connect->click();  // close
    EXPECT_FALSE(form.station().recording());
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
    EXPECT_EQ(fs::file_size(e.path()), 26u);
  }
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) EXPECT_TRUE(name.starts_with("capture-")) << name;
}

// The station is killed while it records a stream; the capture holds everything it read up to
// then (at least all that was sent more than a second before the kill) and replays cleanly.
TEST_F(Recording, AKilledStationLeavesACaptureThatReplaysUpToItsLastSecond) {
  using Clock = std::chrono::steady_clock;
  const pid_t pid = testing::detail::Spawn(
      KALVEN6_BUILD_DIR "/kalven6-station",
      {"--port", pty.slavePath(), "--connect", "--record-dir", dir.string()}, -1, -1);
  ASSERT_GT(pid, 0);
  // The connect command shows that the port is open and the recording under way.
  ASSERT_FALSE(pty.read(1, 10000).empty());

  std::string sent;
  std::vector<std::pair<Clock::time_point, size_t>> sentAt;
  const auto start = Clock::now();
  for (int f = 0; Clock::now() - start < std::chrono::milliseconds(2500); ++f) {
    const std::vector<uint8_t> frame = Frame(f);
    ASSERT_TRUE(pty.write(frame));
    sent.append(frame.begin(), frame.end());
    sentAt.emplace_back(Clock::now(), sent.size());
    if (f % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto killedAt = Clock::now();
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string capture = ReadAll(files[0]);
  // Everything read was recorded as read: the capture is the start of what was sent.
  ASSERT_LE(capture.size(), sent.size());
  EXPECT_EQ(capture, sent.substr(0, capture.size()));
  size_t sentBeforeLastSecond = 0;
  for (const auto& [at, bytes] : sentAt)
    if (at <= killedAt - std::chrono::seconds(1)) sentBeforeLastSecond = bytes;
  EXPECT_GE(capture.size(), sentBeforeLastSecond);

  std::vector<std::string> status;
  const std::vector<SampleValues> values = Replayed(capture, &status);
  const size_t wholeFrames = capture.size() / 26;
  EXPECT_EQ(values.size(), 2 * wholeFrames);
  EXPECT_EQ(values, Replayed(sent.substr(0, wholeFrames * 26), nullptr));
  // Only a frame cut by the kill may be left over.
  for (const std::string& line : status) EXPECT_TRUE(line.starts_with("Ostatok RX: ")) << line;
}

}  // namespace
}  // namespace kalven6
