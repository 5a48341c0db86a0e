// The runs' markers on real files: one per station, never written through a link, naming only
// this station's captures, and offered for a restore only once their station is gone (a station
// still running holds its marker's lock; here a RunMarker alive in this process does).
#include "shell/unfinished_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/station_name.h"
#include "link/capture_header.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class UnfinishedRunTest : public ::testing::Test {
 protected:
  // A capture written by `writer`, in the captures folder.
  std::string Capture(const std::string& name, const std::string& writer = kStationName) {
    const std::vector<uint8_t> header =
        EncodeCaptureHeader({{1'797'456'600'000, 3600}, writer, "/dev/ttyACM0"});
    std::ofstream(captures / name, std::ios::binary)
        << std::string(header.begin(), header.end()) << "module bytes";
    return (captures / name).string();
  }
  std::vector<std::string> Markers() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(runs))
      if (e.path().filename() != "captures") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path base = testing::FreshDirectory("unfinished_run");
  fs::path runs = base / "kalven6";  // made by the first capture
  fs::path captures = base / "captures";
  void SetUp() override { fs::create_directories(captures); }
};

TEST(RunFolder, IsBesideTheCapturesFolder) {
  EXPECT_EQ(DefaultRunFolder("/data", "/home/u"), "/data/kalven6");
  EXPECT_EQ(DefaultRunFolder(nullptr, "/home/u"), "/home/u/.local/share/kalven6");
  EXPECT_EQ(DefaultRunFolder(nullptr, nullptr), "");
}

TEST_F(UnfinishedRunTest, EachStationHasItsOwnMarkerOfEveryCaptureOfItsRun) {
  const std::string first = Capture("capture-2026-12-16_22-30-00.bin");
  const std::string second = Capture("capture-2026-12-16_23-10-00.bin");
  const std::string other = Capture("capture-2026-12-16_22-31-00.bin");
  auto live = std::make_unique<RunMarker>();
  RunMarker neighbour;
  ASSERT_EQ(live->AddCapture(runs.string(), first), std::nullopt);
  ASSERT_EQ(neighbour.AddCapture(runs.string(), other), std::nullopt);
  // A reconnection: the run goes on in a new capture.
  ASSERT_EQ(live->AddCapture(runs.string(), second), std::nullopt);
  const std::string name = "unfinished-run-" + std::to_string(::getpid()) + "-";
  EXPECT_EQ(Markers(), (std::vector<std::string>{name + "capture-2026-12-16_22-30-00.bin",
                                                 name + "capture-2026-12-16_22-31-00.bin"}));
  EXPECT_EQ(ReadAll(live->path()), first + "\n" + second + "\n");
  EXPECT_EQ(live->captures(), (std::vector<std::string>{first, second}));
  // The marker is the user's own.
  EXPECT_EQ(fs::status(live->path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // While their stations run, neither is offered, and both keep their captures.
  EXPECT_TRUE(UnfinishedRuns(runs.string()).empty());
  EXPECT_EQ(CapturesOfRuns(runs.string()).size(), 3u);

  // One ends without its closing steps: its whole run is offered, in order; the other's is not.
  const std::string marker = live->path();
  live.reset();
  const std::vector<UnfinishedRun> ended = UnfinishedRuns(runs.string());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].marker, marker);
  EXPECT_EQ(ended[0].captures, (std::vector<std::string>{first, second}));
  EXPECT_TRUE(ended[0].refused.empty());
  // The other's clean end removes its own marker only.
  neighbour.Finish();
  EXPECT_EQ(Markers(), (std::vector<std::string>{fs::path(marker).filename().string()}));
  // A station still running cannot forget a run that is not over; a restored one is forgotten.
  RunMarker running;
  ASSERT_EQ(running.AddCapture(runs.string(), other), std::nullopt);
  ForgetRun(running.path());
  EXPECT_TRUE(fs::exists(running.path()));
  ForgetRun(marker);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(UnfinishedRunTest, AMarkerIsNeverWrittenThroughALink) {
  const std::string capture = Capture("capture-2026-12-16_22-30-00.bin");
  // A link planted at the name the marker would take, to a private file of the user.
  fs::create_directories(runs);
  const fs::path victim = base / "private";
  std::ofstream(victim) << "secret\n";
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path planted =
      runs / ("unfinished-run-" + std::to_string(::getpid()) + "-capture-2026-12-16_22-30-00.bin");
  fs::create_symlink(victim, planted);

  auto marker = std::make_unique<RunMarker>();
  ASSERT_EQ(marker->AddCapture(runs.string(), capture), std::nullopt);
  EXPECT_NE(marker->path(), planted.string());
  EXPECT_EQ(ReadAll(victim), "secret\n");
  EXPECT_EQ(ReadAll(marker->path()), capture + "\n");
  marker.reset();
  // A link is no marker: only the real one is offered.
  const std::vector<UnfinishedRun> ended = UnfinishedRuns(runs.string());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_NE(ended[0].marker, planted.string());
}

TEST_F(UnfinishedRunTest, AMarkerNamesOnlyThisStationsCaptures) {
  const std::string ours = Capture("capture-2026-12-16_22-30-00.bin");
  const std::string emulated = Capture("emulated.bin", "kalven6-emulator");
  std::ofstream(captures / "bare.bin") << "module bytes without a header";
  fs::create_symlink(ours, captures / "link.bin");
  fs::create_directories(runs);
  const std::vector<std::string> named = {"/etc/passwd",
                                          "captures/capture-2026-12-16_22-30-00.bin",
                                          (captures / "missing.bin").string(),
                                          emulated,
                                          (captures / "bare.bin").string(),
                                          (captures / "link.bin").string(),
                                          captures.string(),
                                          ours};
  std::string text;
  for (const std::string& line : named) text += line + "\n";
  // An earlier station's single marker, and a line its writer did not finish.
  std::ofstream(runs / "unfinished-run") << text << ours + ".cut";

  const std::vector<UnfinishedRun> ended = UnfinishedRuns(runs.string());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].captures, std::vector<std::string>{ours});
  ASSERT_EQ(ended[0].refused.size(), named.size() - 1);
  EXPECT_EQ(ended[0].refused[0], "/etc/passwd — не запись модуля этой станции");
  for (size_t i = 0; i + 1 < named.size(); ++i)
    EXPECT_TRUE(ended[0].refused[i].text().starts_with(named[i])) << ended[0].refused[i];
}

}  // namespace
}  // namespace kalven6
