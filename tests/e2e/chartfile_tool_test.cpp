// The headless chart file tools on a real capture: kalven6-replay writes a chart file,
// kalven6-chartfile describes and converts it (to CSV, BDF+ and a table of epochs), and refuses a
// damaged one with the station's message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/csv_text.h"
#include "base/local_instant.h"
#include "chart/chart.h"
#include "chartfile/chart_file.h"
#include "chartfile/slept_night.h"
#include "e2e/programs.h"
#include "signal/settling.h"
#include "support/emulator_process.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;

namespace fs = std::filesystem;
using testing::RunProcess;

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == ',')
        cells.emplace_back();
      else
        cells.back().push_back(c);
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

size_t Count(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(ChartfileToolTest, ReplayWritesAChartFileThatConvertsAndADamagedOneIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("chartfile_tool_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string capture = (dir / "night.bin").string();
  ASSERT_EQ(RunProcess(kEmulator,
                       {"--write-capture", capture, "--duration", "40", "--drop-frame-every", "50"})
                .exitCode,
            0);

  const auto replay = RunProcess(kReplay, {capture, "--tee", (dir / "night").string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  const size_t syncErrors = Count(replay.errors, "SyncError");
  EXPECT_GT(syncErrors, 0u);

  const auto info = RunProcess(kChartfile, {(dir / "night").string(), "--info"});
  ASSERT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_NE(info.output.find("gaps: " + std::to_string(syncErrors)), std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("S5-VCNL-LowPass"), std::string::npos);

  const auto csv =
      RunProcess(kChartfile, {(dir / "night.tee").string(), "--csv", (dir / "night.csv").string()});
  ASSERT_EQ(csv.exitCode, 0) << csv.errors;
  const auto direct = RunProcess(kReplay, {capture, "--csv", (dir / "direct.csv").string()});
  ASSERT_EQ(direct.exitCode, 0);
  EXPECT_EQ(ReadAll(dir / "night.csv"), ReadAll(dir / "direct.csv"));

  const auto bdf = RunProcess(kChartfile, {(dir / "night.tee").string(), "--bdf",
                                           (dir / "night.bdf").string(), "--date", "2024-03-09"});
  ASSERT_EQ(bdf.exitCode, 0) << bdf.errors;
  EXPECT_NE(bdf.output.find("аннотаций " + std::to_string(syncErrors)), std::string::npos)
      << bdf.output;
  EXPECT_GT(fs::file_size(dir / "night.bdf"), 40u * 16 * 16 * 3);
  for (const char* notADay : {"2024-02-30", "2023-02-29", "2024-13-01", "1984-12-31", "2024-3-9"}) {
    const auto refused = RunProcess(kChartfile, {(dir / "night.tee").string(), "--bdf",
                                                 (dir / "night.bdf").string(), "--date", notADay});
    EXPECT_EQ(refused.exitCode, 1) << notADay;
    EXPECT_NE(refused.errors.find("not a day of the calendar"), std::string::npos)
        << refused.errors;
  }

  // The description lists the marks with their samples, times and texts.
  {
    SampleCount markedState;
    Chart marked(markedState);
    ASSERT_TRUE(ImportChartFile(marked, (dir / "night.tee").string()).ok);
    marked.store().setMarks({{160, "проснулся"}, {320, ""}});
    const std::string path = (dir / "marked.tee").string();
    ASSERT_TRUE(ExportChartFile(marked.store(), marked.view().snapshot(), path).ok);
    const auto marks = RunProcess(kChartfile, {path, "--info"});
    ASSERT_EQ(marks.exitCode, 0) << marks.errors;
    const std::optional<LocalInstant> at = marked.store().timeAt(160);
    const std::string when = at ? FormatLocalInstant(*at) : "date unknown";
    EXPECT_NE(marks.output.find("marks: 2\nmark at sample 160, " + when + ": \"проснулся\"\n"),
              std::string::npos)
        << marks.output;
    EXPECT_NE(marks.output.find("mark at sample 320, "), std::string::npos) << marks.output;
  }

  const auto onItself =
      RunProcess(kChartfile, {(dir / "night").string(), "--csv", (dir / "night.tee").string()});
  EXPECT_EQ(onItself.exitCode, 1);
  EXPECT_NE(onItself.errors.find("is the input file"), std::string::npos);

  std::string bytes = ReadAll(dir / "night.tee");
  bytes[bytes.size() / 2] ^= 0x01;
  std::ofstream(dir / "bad.tee", std::ios::binary) << bytes;
  SampleCount state;
  Chart chart(state);
  const ChartFileResult inStation = ImportChartFile(chart, (dir / "bad.tee").string());
  ASSERT_FALSE(inStation.ok);
  const auto bad =
      RunProcess(kChartfile, {(dir / "bad.tee").string(), "--csv", (dir / "bad.csv").string()});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.errors, "kalven6-chartfile: " + inStation.message + "\n");
  EXPECT_FALSE(fs::exists(dir / "bad.csv"));
  fs::remove_all(dir);
}

// The epoch table against the chart's own CSV: each epoch holds the samples whose date and time
// fall within its 30 s, lost frames leaving their places empty; its figures read the samples
// taken after the filters settled (the first kSettlingSamples are not; the single frames lost
// restart nothing).
TEST(ChartfileToolTest, EpochsHoldTheSamplesOfTheirThirtySeconds) {
  const fs::path dir =
      fs::temp_directory_path() / ("chartfile_epochs_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string capture = (dir / "night.bin").string();
  ASSERT_EQ(
      RunProcess(kEmulator, {"--write-capture", capture, "--duration", "100", "--drop-frame-every",
                             "70", "--start", "2026-12-16T23:59:10+01:00"})
          .exitCode,
      0);
  ASSERT_EQ(RunProcess(kReplay, {capture, "--tee", (dir / "night").string()}).exitCode, 0);
  const std::string tee = (dir / "night.tee").string();
  const auto epochs = RunProcess(kChartfile, {tee, "--epochs", (dir / "epochs.csv").string()});
  ASSERT_EQ(epochs.exitCode, 0) << epochs.errors;
  EXPECT_NE(epochs.output.find("эпох по 30 с: 4"), std::string::npos) << epochs.output;
  const auto csv = RunProcess(kChartfile, {tee, "--csv", "-"});
  ASSERT_EQ(csv.exitCode, 0) << csv.errors;

  // Per epoch from the chart's CSV: samples, settled ones, moving samples, REM sum and maximum.
  struct Sums {
    int samples = 0, settled = 0, moving = 0;
    double remSum = 0.0, remMax = 0.0;
  };
  std::map<int64_t, Sums> sums;
  const std::vector<std::vector<std::string>> chart = CsvRows(csv.output);
  ASSERT_GT(chart.size(), 1u);
  const std::vector<std::string>& header = chart[0];
  const auto column = [&](const std::string& name) {
    return size_t(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const size_t moveColumn = column("S15-MoveDetect"), remColumn = column("S12-REM-LP_E*2"),
               timeColumn = column("datetime");
  const int64_t startMs = ParseLocalInstant(chart[1][timeColumn])->utcMs;
  for (size_t r = 1; r < chart.size(); ++r) {
    Sums& s = sums[(ParseLocalInstant(chart[r][timeColumn])->utcMs - startMs) / 30'000];
    ++s.samples;
    if (int64_t(r - 1) < kSettlingSamples) continue;
    const double rem = std::stod(chart[r][remColumn]);
    s.remMax = s.settled++ ? std::max(s.remMax, rem) : rem;
    s.remSum += rem;
    s.moving += std::stod(chart[r][moveColumn]) != 0.0;
  }

  const std::vector<std::vector<std::string>> rows = CsvRows(ReadAll(dir / "epochs.csv"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"start", "samples", "coverage", "movement", "rem_mean",
                                      "rem_max", "position", "inactive", "epoch", "moving_bouts",
                                      "position_name", "period", "state"}));
  EXPECT_EQ(rows[1][0], "2026-12-16T23:59:10.000+01:00");
  EXPECT_EQ(rows[2][0], "2026-12-16T23:59:40.000+01:00");
  EXPECT_EQ(rows[3][0], "2026-12-17T00:00:10.000+01:00");
  int gappy = 0;
  for (int64_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const std::vector<std::string>& row = rows[size_t(k) + 1];
    const Sums& s = sums[k];
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(std::stoi(row[1]), s.samples);
    EXPECT_DOUBLE_EQ(std::stod(row[2]), s.samples / 480.0);
    EXPECT_DOUBLE_EQ(std::stod(row[3]), double(s.moving) / s.settled);
    EXPECT_DOUBLE_EQ(std::stod(row[4]), s.remSum / s.settled);
    EXPECT_EQ(std::stod(row[5]), s.remMax);
    EXPECT_NE(std::string("+X-X+Y-Y+Z-Z").find(CsvCellText(row[6])), std::string::npos);
    EXPECT_TRUE(row[7] == "0" || row[7] == "1");
    EXPECT_EQ(row[8], std::to_string(k));
    // 100 s hold no sleep period: every epoch with samples is wake.
    EXPECT_EQ(row[11], "0");
    EXPECT_EQ(row[12], "wake");
    gappy += k < 3 && s.samples < 480;
  }
  EXPECT_GT(gappy, 0);                      // lost frames leave their places empty
  EXPECT_EQ(sums[3].samples, 10 * 16 - 2);  // the partial last epoch: 10 s, one frame lost

  // 100 s are too short for the default 5-minute rest; any turn under 180° for 30 s is rest, from
  // the first 5-s block with settled samples (block 4): epoch 0 holds only two of its blocks.
  for (size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r][7], "0") << r;
  const auto rest = RunProcess(kChartfile, {tee, "--epochs", (dir / "rest.csv").string(),
                                            "--rest-degrees", "180", "--rest-minutes", "0.5"});
  ASSERT_EQ(rest.exitCode, 0) << rest.errors;
  const std::vector<std::vector<std::string>> restRows = CsvRows(ReadAll(dir / "rest.csv"));
  ASSERT_EQ(restRows.size(), 5u);
  EXPECT_EQ(restRows[1][7], "0");
  for (size_t r = 2; r < 4; ++r) EXPECT_EQ(restRows[r][7], "1") << r;
  for (const char* bad : {"0", "181", "x"}) {
    const auto refused = RunProcess(kChartfile, {tee, "--epochs", "-", "--rest-degrees", bad});
    EXPECT_EQ(refused.exitCode, 1) << bad;
    EXPECT_NE(refused.errors.find("--rest-degrees"), std::string::npos) << refused.errors;
  }

  // The wearer's names of the six positions, +X -X +Y -Y +Z -Z, beside the codes.
  const auto named = RunProcess(kChartfile, {tee, "--epochs", "-", "--positions",
                                             "левый бок,правый бок,стоя,вниз головой,на спине,"
                                             "на животе"});
  ASSERT_EQ(named.exitCode, 0) << named.errors;
  const std::map<std::string, std::string> names = {
      {"+X", "\"левый бок\""},    {"-X", "\"правый бок\""}, {"+Y", "\"стоя\""},
      {"-Y", "\"вниз головой\""}, {"+Z", "\"на спине\""},   {"-Z", "\"на животе\""}};
  const std::vector<std::vector<std::string>> namedRows = CsvRows(named.output);
  ASSERT_EQ(namedRows.size(), 5u);
  for (size_t r = 1; r < namedRows.size(); ++r)
    EXPECT_EQ(namedRows[r][10], names.at(CsvCellText(namedRows[r][6]))) << r;
  for (const char* bad : {"a,b,c,d,e", "a,b,c,d,e,f,g"}) {
    const auto refused = RunProcess(kChartfile, {tee, "--epochs", "-", "--positions", bad});
    EXPECT_EQ(refused.exitCode, 1) << bad;
    EXPECT_NE(refused.errors.find("--positions"), std::string::npos) << refused.errors;
  }
  fs::remove_all(dir);
}

// Nights side by side: one row per chart file in the order given, the file as named; a slept night
// with its figures (here scored with a threshold above every REM mean), a short emulated one
// without a sleep period leaving them empty. A file that cannot be read fails the whole: its
// name said, exit status 1, no output.
TEST(ChartfileToolTest, SummaryPutsNightsSideBySide) {
  const fs::path dir =
      fs::temp_directory_path() / ("chartfile_summary_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    SampleCount count;
    Chart slept(count);
    testing::FillSleptNight(slept.store(), LocalInstant{testing::kDec16At2300Cet, 3600});
    ASSERT_TRUE(
        ExportChartFile(slept.store(), slept.view().snapshot(), (dir / "slept.tee").string()).ok);
  }
  const std::string capture = (dir / "short.bin").string();
  ASSERT_EQ(RunProcess(kEmulator, {"--write-capture", capture, "--duration", "40", "--start",
                                   "2026-12-16T23:59:10+01:00"})
                .exitCode,
            0);
  ASSERT_EQ(RunProcess(kReplay, {capture, "--tee", (dir / "short").string()}).exitCode, 0);

  const std::string slept = (dir / "slept.tee").string(), shortNight = (dir / "short").string();
  const std::string out = (dir / "summary.csv").string();
  const std::string positions = "левый бок,правый бок,стоя,вниз головой,на спине,на животе";
  const auto summary = RunProcess(
      kChartfile,
      {slept, shortNight, "--summary", out, "--rem-threshold", "5000", "--positions", positions});
  ASSERT_EQ(summary.exitCode, 0) << summary.errors;
  EXPECT_NE(summary.output.find("ночей: 2"), std::string::npos) << summary.output;
  const std::vector<std::vector<std::string>> rows = CsvRows(ReadAll(out));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 16u);
  EXPECT_EQ(rows[0][3], "sleep_onset");
  ASSERT_EQ(rows[1].size(), 16u);
  EXPECT_EQ(rows[1][0], slept);
  EXPECT_EQ(rows[1][3], "2026-12-16T23:10:30.000+01:00");
  EXPECT_EQ(rows[1][5], "39.5");  // sleep_period_min
  EXPECT_EQ(rows[1][12], "0");    // rem_min: no REM mean above 5000
  EXPECT_EQ(rows[1][11], "");     // rem_latency_min: no REM epoch
  EXPECT_EQ(rows[1][15], "100");  // supine_pct: asleep on the back ("на спине", +Z)
  ASSERT_EQ(rows[2].size(), 16u);
  EXPECT_EQ(rows[2][0], shortNight);
  EXPECT_EQ(rows[2][1], "2026-12-16T23:59:10.000+01:00");
  for (size_t c = 3; c < 16; ++c) EXPECT_EQ(rows[2][c], "") << rows[0][c];

  const std::string missing = (dir / "missing.tee").string(), none = (dir / "none.csv").string();
  const auto refused = RunProcess(kChartfile, {slept, missing, "--summary", none});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.errors.find(missing), std::string::npos) << refused.errors;
  EXPECT_FALSE(fs::exists(none));

  // Several files are for --summary only.
  const auto two = RunProcess(kChartfile, {slept, shortNight, "--epochs", none});
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_NE(two.errors.find("--summary"), std::string::npos) << two.errors;
  EXPECT_FALSE(fs::exists(none));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kalven6
