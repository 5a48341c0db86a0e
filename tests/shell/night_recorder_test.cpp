// The night recorder on real files: every capture of a run joins its marker, wherever it is
// recorded, and the captures folder's budget never removes a capture of a night that is not over.
#include "shell/night_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/capture_folder.h"
#include "support/fake_serial_port.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

const CaptureHeader kHeader{{1'797'456'600'000, 3600}, "station", "COM3"};

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class NightRecorderTest : public ::testing::Test {
 protected:
  fs::path base = testing::FreshDirectory("night_recorder");
  fs::path captures = base / "captures";
  fs::path runs = base / "data" / "kalven6";  // not there yet
  testing::FakeSerialPort port;
  Station station{port};
  void SetUp() override { fs::create_directories(captures); }
};

// Recording into one file (--record) marks the run too: the marker's folder is made.
TEST_F(NightRecorderTest, ARecordingIntoAFileIsMarkedInAFolderMadeForIt) {
  NightRecorder nights(station, {"", kDefaultRecordBudget, runs.string()});
  const std::string night = (base / "night.bin").string();
  ASSERT_EQ(nights.Record(night, kHeader, CaptureRecorder::Existing::Keep, 0), std::nullopt);
  EXPECT_TRUE(nights.TakeTroubles().empty());
  EXPECT_EQ(nights.run().captures(), std::vector<std::string>{night});
  EXPECT_EQ(CapturesOfRuns(runs.string()), std::vector<std::string>{night});
  nights.Finish();
  EXPECT_EQ(Names(runs), std::vector<std::string>{});
}

// A reconnection starts a new capture; the budget removes older nights, never the run's earlier
// captures nor those of a run that ended badly and waits for its restore.
TEST_F(NightRecorderTest, TheBudgetKeepsEveryCaptureOfANightThatIsNotOver) {
  const std::string crashed = (captures / "capture-2026-12-14_22-00-00.bin").string();
  {
    RunMarker gone;  // a station that died: its marker stays, unlocked
    std::ofstream(crashed, std::ios::binary) << std::string(600, 'x');
    ASSERT_EQ(gone.AddCapture(runs.string(), crashed), std::nullopt);
  }
  std::ofstream(captures / "capture-2026-12-15_22-00-00.bin", std::ios::binary)
      << std::string(600, 'x');
  NightRecorder nights(station, {captures.string(), 1, runs.string()});
  ASSERT_EQ(nights.RecordOpening({2026, 12, 16, 22, 0, 0}, kHeader, 0), std::nullopt);
  station.StopRecording();  // the port went away
  ASSERT_EQ(nights.RecordOpening({2026, 12, 16, 23, 0, 0}, kHeader, 0), std::nullopt);
  EXPECT_EQ(station.logs().status.size(), 1u);
  EXPECT_EQ(station.logs().status.line(0),
            "Удалена старая запись capture-2026-12-15_22-00-00.bin (записи больше 1 B)");
  EXPECT_EQ(Names(captures), (std::vector<std::string>{"capture-2026-12-14_22-00-00.bin",
                                                       "capture-2026-12-16_22-00-00.bin",
                                                       "capture-2026-12-16_23-00-00.bin"}));
  EXPECT_EQ(nights.run().captures(),
            (std::vector<std::string>{(captures / "capture-2026-12-16_22-00-00.bin").string(),
                                      (captures / "capture-2026-12-16_23-00-00.bin").string()}));
}

// A marker that cannot be written leaves the recording running and says why.
TEST_F(NightRecorderTest, ARunThatCannotBeMarkedStillRecords) {
  std::ofstream(base / "file") << "";
  NightRecorder nights(
      station, {captures.string(), kDefaultRecordBudget, (base / "file" / "runs").string()});
  ASSERT_EQ(nights.RecordOpening({2026, 12, 16, 22, 0, 0}, kHeader, 0), std::nullopt);
  EXPECT_TRUE(station.recording());
  const std::vector<CaptionMessage> troubles = nights.TakeTroubles();
  ASSERT_EQ(troubles.size(), 1u);
  EXPECT_TRUE(
      troubles[0].text().starts_with("Запуск нельзя отметить для восстановления после сбоя: "))
      << troubles[0];
  EXPECT_EQ(station.logs().status.last(), troubles[0]);
}

}  // namespace
}  // namespace kalven6
