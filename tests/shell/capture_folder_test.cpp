// The folder of the station's captures: where it is, the names it takes, and the budget that
// removes the oldest finished captures, never the one being written nor a file of someone else.
#include "shell/capture_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/capture_recorder.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

// The station's own texts of the status lines.
std::vector<std::string> Texts(const std::vector<CaptionMessage>& lines) {
  std::vector<std::string> texts;
  for (const CaptionMessage& line : lines) texts.push_back(line.text());
  return texts;
}

namespace fs = std::filesystem;

TEST(CaptureFolder, FollowsXdgDataHomeElseTheHomeFolder) {
  EXPECT_EQ(DefaultCaptureFolder("/data", "/home/u"), "/data/kalven6/captures");
  EXPECT_EQ(DefaultCaptureFolder(nullptr, "/home/u"), "/home/u/.local/share/kalven6/captures");
  EXPECT_EQ(DefaultCaptureFolder("", "/home/u"), "/home/u/.local/share/kalven6/captures");
  EXPECT_EQ(DefaultCaptureFolder("relative", "/home/u"), "/home/u/.local/share/kalven6/captures");
  EXPECT_EQ(DefaultCaptureFolder(nullptr, nullptr), "");
}

TEST(CaptureFolder, ReadsSizesAsTheStatusBarWritesThem) {
  struct Case {
    const char* text;
    std::optional<uint64_t> bytes;
  };
  for (const Case& c :
       {Case{"2G", 2'000'000'000}, Case{"2GB", 2'000'000'000}, Case{"500M", 500'000'000},
        Case{"1.5G", 1'500'000'000}, Case{"64k", 64'000}, Case{"750000000", 750'000'000},
        Case{"0", 0}, Case{"", std::nullopt}, Case{"G", std::nullopt}, Case{"2X", std::nullopt},
        Case{"-1G", std::nullopt}, Case{"1.2.3M", std::nullopt}, Case{".5G", 500'000'000},
        Case{"99999999T", std::nullopt}}) {
    EXPECT_EQ(ParseByteSize(c.text), c.bytes) << c.text;
  }
}

TEST(CaptureFolder, KnowsItsOwnNames) {
  for (const char* name : {"capture-2024-05-01_22-15-03.bin", "capture-2024-05-01_22-15-03-2.bin"})
    EXPECT_TRUE(IsDatedCaptureName(name)) << name;
  for (const char* name :
       {"night.bin", "capture-2024-05-01_22-15-03.tee", "capture-2024-05-01-22-15-03.bin",
        "capture-2024-05-01_22-15-03-.bin", "capture-2024-05-01_22-15-03x.bin", "capture-.bin"})
    EXPECT_FALSE(IsDatedCaptureName(name)) << name;
}

class CaptureFolderFiles : public ::testing::Test {
 protected:
  // A file of `bytes` bytes last written `minutesAgo` minutes ago.
  void Make(const std::string& name, size_t bytes, int minutesAgo) {
    std::ofstream(dir / name, std::ios::binary) << std::string(bytes, 'x');
    fs::last_write_time(dir / name,
                        fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir = testing::FreshDirectory("kalven6_capture_folder");
};

TEST_F(CaptureFolderFiles, ANewCaptureNeverTakesANameInUse) {
  const DateTime at{2024, 5, 1, 22, 15, 3};
  EXPECT_EQ(NewCapturePath(dir.string(), at), (dir / "capture-2024-05-01_22-15-03.bin").string());
  Make("capture-2024-05-01_22-15-03.bin", 1, 0);
  fs::create_symlink(dir / "nowhere", dir / "capture-2024-05-01_22-15-03-2.bin");
  EXPECT_EQ(NewCapturePath(dir.string(), at), (dir / "capture-2024-05-01_22-15-03-3.bin").string());
}

TEST_F(CaptureFolderFiles, TheBudgetRemovesTheOldestFinishedCapturesOnly) {
  Make("capture-2024-05-01_22-00-00.bin", 400, 300);  // the oldest
  Make("capture-2024-05-02_22-00-00.bin", 400, 200);
  Make("capture-2024-05-03_22-00-00.bin", 400, 100);
  Make("notes.txt", 5000, 400);                       // not a capture: never counted, never removed
  Make("capture-2024-05-04_22-00-00.bin", 400, 500);  // of a run not over (a clock set back)
  const std::vector<std::string> keep = {(dir / "capture-2024-05-04_22-00-00.bin").string()};

  EXPECT_EQ(Texts(PruneCaptures(dir.string(), 1600, keep)), std::vector<std::string>{});
  EXPECT_EQ(Texts(PruneCaptures(dir.string(), 1000, keep)),
            (std::vector<std::string>{
                "Удалена старая запись capture-2024-05-01_22-00-00.bin (записи больше 1.0 kB)",
                "Удалена старая запись capture-2024-05-02_22-00-00.bin (записи больше 1.0 kB)"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"capture-2024-05-03_22-00-00.bin",
                                               "capture-2024-05-04_22-00-00.bin", "notes.txt"}));
  // However small the budget, a capture of a run not over stays.
  PruneCaptures(dir.string(), 0, keep);
  EXPECT_EQ(Names(), (std::vector<std::string>{"capture-2024-05-04_22-00-00.bin", "notes.txt"}));
}

// Another station recording into the folder: its capture is locked while written, and the
// budget passes it over however old its name and last write look.
TEST_F(CaptureFolderFiles, TheBudgetNeverRemovesACaptureBeingWritten) {
  CaptureRecorder writer;
  const fs::path live = dir / "capture-2024-05-01_22-00-00.bin";
  ASSERT_TRUE(writer.Open(live.string(), {{0, 0}, "station", "COM3"}));
  ASSERT_TRUE(writer.Append(std::vector<uint8_t>(500, 7), 0, 0) && writer.Flush());
  fs::last_write_time(live, fs::file_time_type::clock::now() - std::chrono::hours(48));
  Make("capture-2024-05-02_22-00-00.bin", 400, 60);

  EXPECT_EQ(Texts(PruneCaptures(dir.string(), 0, {})),
            std::vector<std::string>{
                "Удалена старая запись capture-2024-05-02_22-00-00.bin (записи больше 0 B)"});
  EXPECT_EQ(Names(), std::vector<std::string>{live.filename().string()});
  // Nor can a second recorder take it over.
  CaptureRecorder second;
  EXPECT_FALSE(second.Open(live.string(), {{0, 0}, "station", "COM3"}));
  EXPECT_EQ(second.error(), live.string() + ": в него уже пишет другой процесс");
  // Once its writer has closed it, it is an old capture like any other.
  writer.Close();
  PruneCaptures(dir.string(), 0, {});
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST(CaptureFolder, RefusesABudgetThatWouldRemoveEveryEarlierNight) {
  EXPECT_EQ(RecordBudgetRefusal(kDefaultRecordBudget), std::nullopt);
  EXPECT_EQ(RecordBudgetRefusal(kLeastRecordBudget), std::nullopt);
  EXPECT_EQ(RecordBudgetRefusal(0),
            "wants at least 10.0 MB (a night's capture): 0 B would remove every earlier night");
  EXPECT_NE(RecordBudgetRefusal(kLeastRecordBudget - 1), std::nullopt);
}

TEST(RecordingText, SaysWhereTheNightGoes) {
  EXPECT_EQ(RecordingStatusText("/data/capture-2024-05-01_22-15-03.bin", 1'400'000, 754'000),
            "Запись /data/capture-2024-05-01_22-15-03.bin: 1.4 MB, 00:12:34");
  EXPECT_EQ(IdleRecordingText("/data"), "Запись в /data, когда порт откроется");
  EXPECT_EQ(IdleRecordingText(""), "Запись не ведётся");
  for (const auto& [bytes, text] : {std::pair<uint64_t, const char*>{999, "999 B"},
                                    {10'400, "10.4 kB"},
                                    {2'000'000'000, "2.0 GB"}})
    EXPECT_EQ(ByteSizeText(bytes), text);
}

}  // namespace
}  // namespace kalven6
