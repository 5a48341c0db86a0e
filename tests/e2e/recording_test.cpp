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
#include "support/fresh_directory.h"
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
  std::vector<SampleValues> values(chart.series(PosSeries16).count());
  for (size_t k = 0; k < values.size(); ++k)
    for (int p = 0; p < kSeriesCount; ++p) values[k][p] = chart.series(p).y(k);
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

// Waits until the file at `path` holds at least `bytes` bytes; false after `timeoutMs`.
bool WaitForFileSize(const fs::path& path, size_t bytes, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::error_code error;
  while (fs::file_size(path, error) < bytes || error) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The station is killed while it records a stream; the capture holds everything it had read
// (every byte of a first batch it was seen to have on disk before the kill, however busy the
// machine) and replays cleanly.
TEST_F(Recording, AKilledStationLeavesACaptureThatReplaysUpToWhatItRead) {
  const pid_t pid = testing::detail::Spawn(
      KALVEN6_BUILD_DIR "/kalven6-station",
      {"--port", pty.slavePath(), "--connect", "--record-dir", dir.string()}, -1, -1);
  ASSERT_GT(pid, 0);
  // The connect command shows that the port is open and the recording under way.
  ASSERT_FALSE(pty.read(1, 10000).empty());
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);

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
  EXPECT_TRUE(WaitForFileSize(files[0], firstBatch, 20000));
  // A second batch is under way when the station dies.
  send(200);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  const std::string capture = ReadAll(files[0]);
  // Everything read was recorded as read: the capture is the start of what was sent.
  ASSERT_LE(capture.size(), sent.size());
  EXPECT_EQ(capture, sent.substr(0, capture.size()));
  EXPECT_GE(capture.size(), firstBatch);

  std::vector<std::string> status;
  const std::vector<SampleValues> values = Replayed(capture, &status);
  const size_t wholeFrames = capture.size() / 26;
  EXPECT_EQ(values.size(), 2 * wholeFrames);
  EXPECT_EQ(values, Replayed(sent.substr(0, wholeFrames * 26), nullptr));
  // Only a frame cut by the kill may be left over.
  for (const std::string& line : status) EXPECT_TRUE(line.starts_with("Ostatok RX: ")) << line;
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
  EXPECT_EQ(fs::file_size(night), 0u);
}

}  // namespace
}  // namespace kalven6
