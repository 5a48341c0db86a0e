// When a capture was recorded, end to end: the emulator writes a capture with a header when it is
// given a start, kalven6-replay reads it to the same samples as the same capture without one, and
// --start gives a capture without a header its start (or corrects a header's).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "link/capture_header.h"
#include "support/capture_parts.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;
using testing::RunProcess;

// The CSV's sample index and series columns, without the times ("time", "datetime") and "gap".
std::string SeriesColumns(const std::string& csv) {
  std::string kept;
  size_t column = 0;
  size_t from = 0;
  for (size_t at = 0; at <= csv.size(); ++at) {
    if (at < csv.size() && csv[at] != ',' && csv[at] != '\n') continue;
    if (column != 1 && column < 18) kept.append(csv, from, at - from + 1);
    column = at < csv.size() && csv[at] == '\n' ? 0 : column + 1;
    from = at + 1;
  }
  return kept;
}

TEST(CaptureStart, TheEmulatorsHeaderAndReplayStartGiveACaptureItsStart) {
  const fs::path dir = testing::FreshDirectory("kalven6_capture_start");
  const std::string dated = (dir / "dated.bin").string();
  const std::string plain = (dir / "plain.bin").string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--write-capture", dated, "--duration", "30", "--start",
                                 "2026-12-16T23:59:40+01:00", "--quiet"},
        std::vector<std::string>{"--write-capture", plain, "--duration", "30", "--quiet"}}) {
    const testing::ProcessResult r = RunProcess(kEmulator, args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
  }
  const std::string withHeader = ReadAll(dated);
  const std::string withoutHeader = ReadAll(plain);
  const testing::CaptureParts parts = testing::SplitCapture(withHeader);
  ASSERT_TRUE(parts.header);
  EXPECT_EQ(parts.header->start, (LocalInstant{1'797'461'980'000, 3600}));
  EXPECT_EQ(parts.header->writer, "kalven6-emulator");
  EXPECT_EQ(parts.module, withoutHeader);
  // Its first byte came at the start, and every frame at the stream's rate after it.
  EXPECT_EQ(parts.marks, (std::vector<TimeMark>{{0, parts.header->start.utcMs}}));

  struct Run {
    std::string capture;
    std::vector<std::string> start;
    std::string says;  // on stderr; empty: no start line at all
  };
  const Run runs[] = {
      {dated, {}, "capture start: 2026-12-16T23:59:40.000+01:00, from its header\n"},
      {plain, {}, ""},
      {plain,
       {"--start", "2026-12-16T22:30:00.250Z"},
       "capture start: 2026-12-16T22:30:00.250+00:00, from --start\n"},
      {dated,
       {"--start", "2026-12-16T22:59:40Z"},
       "capture start: 2026-12-16T22:59:40.000+00:00, from --start (its header says "
       "2026-12-16T23:59:40.000+01:00)\n"},
  };
  std::string firstCsv;
  for (const Run& run : runs) {
    std::vector<std::string> args = {run.capture, "--csv", (dir / "out.csv").string()};
    args.insert(args.end(), run.start.begin(), run.start.end());
    const testing::ProcessResult r = RunProcess(kReplay, args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.errors, run.says);
    // The same samples, header or not, start given or not; the times from the start.
    const std::string csv = ReadAll(dir / "out.csv");
    if (firstCsv.empty()) firstCsv = csv;
    EXPECT_EQ(SeriesColumns(csv), SeriesColumns(firstCsv)) << run.capture;
    if (run.capture == dated && run.start.empty()) {
      EXPECT_EQ(Cell(csv, 0, 1), "23:59:40.000");
      EXPECT_EQ(Cell(csv, 0, 18), "2026-12-16T23:59:40.000+01:00");
      EXPECT_EQ(Cell(csv, 479, 18), "2026-12-17T00:00:09.937+01:00");
    }
    if (run.capture == plain && run.start.empty()) {
      EXPECT_EQ(Cell(csv, 0, 18), "");
    }
  }
  EXPECT_EQ(std::count(firstCsv.begin(), firstCsv.end(), '\n'), 1 + 2 * 240);

  // A chart file from --tee carries the capture's start.
  const std::string tee = (dir / "night.tee").string();
  ASSERT_EQ(RunProcess(kReplay, {dated, "--tee", tee}).exitCode, 0);
  const testing::ProcessResult info = RunProcess(kChartfile, {tee, "--info"});
  ASSERT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_NE(info.output.find("recorded from sample 0: 2026-12-16T23:59:40.000+01:00"),
            std::string::npos)
      << info.output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalven6
