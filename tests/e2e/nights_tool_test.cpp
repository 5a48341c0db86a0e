// kalven6-nights over a folder of scripted nights and one damaged capture: each night's row is
// the one kalven6-chartfile --summary gives for its chart file, the damaged capture is named and
// fails the run, a second run does nothing, and one process per night (--one-night) gathered by
// --collect gives the same nights.csv; a capture rewritten is done again, and only it; study.pdf,
// read back with pdftotext where it is installed, names the nights done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;
namespace fs = std::filesystem;
using testing::RunProcess;

// Given to each emulator, nights and chartfile run in this test; the pdftotext run keeps
// RunProcess's default limit.
constexpr int kTimeoutMs = 120'000;

// The newline that ends a text opens no extra element: a header and four rows, each ended by a
// newline, give five lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Undoes Lines for a text whose last line ends with a newline, so a table kept as rows can be
// compared whole with a file read later.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Keyed by path, so comparing two of these maps shows a file added or removed as well as one
// written again.
std::map<fs::path, fs::file_time_type> WriteTimes(const fs::path& dir) {
  std::map<fs::path, fs::file_time_type> times;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    times[entry.path()] = entry.last_write_time();
  return times;
}

// Writes a scripted night's capture.
void WriteCapture(const fs::path& path, const std::string& script, const std::string& start) {
  // The seed stays 7 while WriteNights gives night-2 the seed 2: the same script and start written
  // again through here yield other samples. A failed ASSERT returns from this helper alone, so the
  // test wraps its calls in ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(RunProcess(kEmulator,
                       {"--night", script, "--seed", "7", "--start", start, "--write-capture",
                        path.string()},
                       kTimeoutMs)
                .exitCode,
            0);
}

// Three one-hour scripted nights on three dates, a fourth night recorded in two captures (a
// reconnection), and a capture whose header says a version no station wrote.
void WriteNights(const fs::path& in) {
  fs::create_directories(in);
  for (int n = 1; n <= 3; ++n) {
    // The digit completes the day, so n = 1 to 3 gives 11 to 13 December.
    const std::string start = "2026-12-1" + std::to_string(n) + "T22:30:00+01:00";
    ASSERT_EQ(RunProcess(kEmulator,
                         {"--night", "wake:10,nrem:40,rem:10,wake:5", "--seed", std::to_string(n),
                          "--start", start, "--write-capture",
                          (in / ("night-" + std::to_string(n) + ".bin")).string()},
                         kTimeoutMs)
                  .exitCode,
              0);
  }
  WriteCapture(in / "night-4a.bin", "wake:5,nrem:10", "2026-12-14T22:30:00+01:00");
  // Starts half an hour after night-4a on the same evening; the test expects one row for the two,
  // under the first capture's name.
  WriteCapture(in / "night-4b.bin", "nrem:10,wake:5", "2026-12-14T23:00:00+01:00");
  fs::copy_file(in / "night-1.bin", in / "broken.bin");
  // Opened for reading and writing, since opening for output alone would empty the copy. One byte
  // at offset 8 changes and the length stays; the stream closes on return, before a tool reads the
  // file.
  std::fstream broken(in / "broken.bin", std::ios::in | std::ios::out | std::ios::binary);
  broken.seekp(8);
  broken.put(char(99));
}

// The steps build on one another: the first run fills `out`, the second must leave it alone, the
// third updates one night in it, and the per-night runs are compared with that updated state.
TEST(NightsToolTest, RowsAreTheSummaryRowsAndASecondRunDoesNothing) {
  const fs::path dir = testing::FreshDirectory("nights_tool");
  const fs::path in = dir / "in", out = dir / "out";
  ASSERT_NO_FATAL_FAILURE(WriteNights(in));

  const auto first =
      RunProcess(kNights, {in.string(), "--out", out.string(), "-j", "2"}, kTimeoutMs);
  // The damaged capture alone makes the exit code 1; the rows checked below show that the other
  // nights are still done.
  EXPECT_EQ(first.exitCode, 1) << first.errors;
  EXPECT_NE(first.errors.find("broken.bin"), std::string::npos) << first.errors;
  // Six captures make five nights: broken, night-1 to night-3, and the 4a and 4b pair counted
  // once. The damaged one takes a number too, so the pair is the fifth.
  EXPECT_NE(first.errors.find("night 5 of 5: night-4a"), std::string::npos) << first.errors;

  const std::vector<std::string> rows = Lines(ReadAll(out / "nights.csv"));
  // The header and four nights; the damaged capture gets no row.
  ASSERT_EQ(rows.size(), 5u) << ReadAll(out / "nights.csv");
  EXPECT_EQ(rows[0].rfind("file,start,end,", 0), 0u);
  EXPECT_NE(rows[0].find(",supine_pct,source,source_bytes,source_crc32,station,writer"),
            std::string::npos);
  const std::vector<std::pair<std::string, std::string>> nights = {
      {"night-1", (in / "night-1.bin").string()},
      {"night-2", (in / "night-2.bin").string()},
      {"night-3", (in / "night-3.bin").string()},
      {"night-4a", (in / "night-4a.bin").string() + "|" + (in / "night-4b.bin").string()}};
  for (size_t n = 1; n <= nights.size(); ++n) {
    const auto& [name, source] = nights[n - 1];
    const fs::path summary = dir / (name + "-summary.csv");
    const auto chartfile = RunProcess(
        kChartfile, {(out / (name + ".tee")).string(), "--summary", summary.string()}, kTimeoutMs);
    ASSERT_EQ(chartfile.exitCode, 0) << chartfile.errors;
    const std::string expected = Lines(ReadAll(summary)).at(1);
    // Drops the file cell but keeps the comma after it, so the night's own name can be put in
    // front and only the figures come from the summary.
    const std::string figures = expected.substr(expected.find(','));
    // rfind at position 0 tests for a prefix. The comma after `source` closes that cell, so a
    // longer list of captures would not match.
    EXPECT_EQ(rows[n].rfind(name + ".tee" + figures + "," + source + ",", 0), 0u) << rows[n] << "\n"
                                                                                  << expected;
    EXPECT_NE(rows[n].find(",kalven6-emulator"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / (name + "-epochs.csv")));
  }

  if (const std::string pdftotext = OnPath("pdftotext"); !pdftotext.empty()) {
    const auto text = RunProcess(pdftotext, {"-layout", (out / "study.pdf").string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    for (int n = 1; n <= 3; ++n)
      EXPECT_NE(text.output.find("night-" + std::to_string(n)), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("2026-12-13"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("broken"), std::string::npos) << text.output;
  }

  // Left in place, it would make the next run exit with 1 again and raise the count of nights to
  // five.
  fs::remove(in / "broken.bin");
  const auto before = WriteTimes(out);
  const auto second =
      RunProcess(kNights, {in.string(), "--out", out.string(), "-j", "2"}, kTimeoutMs);
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_NE(second.errors.find("all 4 nights unchanged, nothing to do"), std::string::npos)
      << second.errors;
  EXPECT_EQ(WriteTimes(out), before);

  // Another night of the same length in night-2.bin: its size is the same, its bytes are not.
  ASSERT_NO_FATAL_FAILURE(WriteCapture(in / "night-2.bin", "wake:10,nrem:40,rem:10,wake:5",
                                       "2026-12-12T22:30:00+01:00"));
  const auto third =
      RunProcess(kNights, {in.string(), "--out", out.string(), "-j", "2"}, kTimeoutMs);
  EXPECT_EQ(third.exitCode, 0) << third.errors;
  // Four nights less the rewritten one.
  EXPECT_NE(third.errors.find("3 of 4 nights unchanged, not done again"), std::string::npos)
      << third.errors;
  EXPECT_NE(third.errors.find("night 2 of 4: night-2"), std::string::npos) << third.errors;
  const auto after = WriteTimes(out);
  EXPECT_EQ(after.at(out / "night-1.tee"), before.at(out / "night-1.tee"));
  EXPECT_NE(after.at(out / "night-2.tee"), before.at(out / "night-2.tee"));
  // `rows` still holds the table of the first run, so a changed night-2 has to show in the file.
  EXPECT_NE(ReadAll(out / "nights.csv"), Join(rows));

  // A folder of its own, so no night finds results from the runs before. Indices count from 0, and
  // 0 to 3 cover the four nights left once broken.bin is gone.
  const fs::path tasks = dir / "tasks";
  for (int index = 0; index < 4; ++index) {
    const auto one = RunProcess(
        kNights, {in.string(), "--out", tasks.string(), "--one-night", std::to_string(index)},
        kTimeoutMs);
    EXPECT_EQ(one.exitCode, 0) << one.errors;
  }
  const auto collect = RunProcess(kNights, {"--collect", tasks.string()}, kTimeoutMs);
  EXPECT_EQ(collect.exitCode, 0) << collect.errors;
  // Compared with the table as the third run left it: both sides describe the rewritten night-2
  // and must agree byte for byte.
  EXPECT_EQ(ReadAll(tasks / "nights.csv"), ReadAll(out / "nights.csv"));
}

}  // namespace
}  // namespace kalven6
