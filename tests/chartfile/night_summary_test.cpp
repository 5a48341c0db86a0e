/*
 * Builds hour-long nights in memory, saves each as a chart file, passes the files' paths to the
 * night summary export and reads the CSV it writes back as rows of text. The expected figures
 * follow from the way FillSleptNight lays out its hour, so a change there changes the numbers
 * here. Both tests write to the same directory and output name, which is why the directory is made
 * and removed around each test.
 */
#include "chartfile/night_summary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "chart/chart.h"
#include "chartfile/chart_file.h"
#include "chartfile/csv_rows.h"
#include "chartfile/slept_night.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;
using testing::CsvRows;
using testing::FillSleptNight;
using testing::kDec16At2300Cet;

class NightSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // Returns the path the exporter reports, not the one passed in, because the summary's "file"
  // column is compared with it. The check is an EXPECT since a gtest ASSERT cannot be used in a
  // function that returns a value.
  std::string Write(const std::string& name, const std::optional<LocalInstant>& start,
                    bool sleeps) {
    SampleCount count;
    Chart chart(count);
    FillSleptNight(chart.store(), start, sleeps);
    const ChartFileResult saved =
        ExportChartFile(chart.store(), chart.view().snapshot(), (dir / name).string());
    EXPECT_TRUE(saved.ok) << saved.message;
    return saved.path;
  }

  // The process id keeps test processes running at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("night_summary_" + std::to_string(::getpid()));
};

// Three nights in the order given: one dated, one that does not know its date (its times empty,
// its durations there) and one awake all along (no sleep period: every figure empty, never 0).
TEST_F(NightSummaryTest, OneRowPerNightWithWhatItDefines) {
  const std::string dated = Write("dated", LocalInstant{kDec16At2300Cet, 3600}, true);
  const std::string undated = Write("undated", std::nullopt, true);
  const std::string awake = Write("awake", LocalInstant{kDec16At2300Cet, 3600}, false);
  NightSummaryOptions options;
  options.positionNames[size_t(BodyPosition::PlusZ)] = "на спине";
  const std::string out = (dir / "summary.csv").string();
  const ChartFileResult written = ExportNightSummary({dated, undated, awake}, options, out);
  ASSERT_TRUE(written.ok) << written.message;

  const std::vector<std::vector<std::string>> rows = CsvRows(out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"file", "start", "end", "sleep_onset", "final_wake",
                                               "sleep_period_min", "total_sleep_min",
                                               "sleep_efficiency", "waso_min", "awakenings",
                                               "sleep_latency_min", "rem_latency_min", "rem_min",
                                               "rem_pct", "rem_episodes", "supine_pct"}));
  // The sleep period is epochs 21 .. 99, asleep but for 60 and 61, rem 80 .. 87: 77 epochs of
  // sleep (the efficiency, column 7, is read as a number).
  const std::vector<std::string> figures = {
      "39.5", "38.5", "", "1", "1", "10.5", "29.5", "4", "10.38961038961039", "1", "100"};
  // With 30-s epochs, 21 .. 99 is 79 epochs or 39.5 min, and 77 asleep give 38.5. Two awake make 1
  // min, the 21 epochs before onset 10.5, the 59 from onset to rem 29.5, and 8 of rem 4 min, which
  // is 10.39 % of 38.5.
  const auto expect = [&](const std::vector<std::string>& row, const std::string& file,
                          const std::vector<std::string>& times, bool scored) {
    // A failed ASSERT leaves only this lambda, so a short row is not indexed past its end and the
    // other rows are still checked.
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[0], file);
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(row[1 + c], times[c]) << "column " << 1 + c;
    for (size_t c = 0; c < figures.size(); ++c) {
      if (c == 2) continue;
      EXPECT_EQ(row[5 + c], scored ? figures[c] : "") << "column " << 5 + c;
    }
    // The efficiency is a fraction, unlike rem_pct. The awake row needs its own branch because
    // std::stod throws on an empty string.
    if (scored)
      EXPECT_DOUBLE_EQ(std::stod(row[7]), 77.0 / 79.0);
    else
      EXPECT_EQ(row[7], "");
  };
  // The last sample, 57599, lies 57599 × 62.5 = 3599937.5 ms after the start, hence .937.
  const std::string start = "2026-12-16T23:00:00.000+01:00", end = "2026-12-16T23:59:59.937+01:00";
  // Onset is the start of epoch 21 (21 × 30 s = 10:30), and the final wake is the end of epoch 99
  // (100 × 30 s = 50:00).
  expect(rows[1], dated,
         {start, end, "2026-12-16T23:10:30.000+01:00", "2026-12-16T23:50:00.000+01:00"}, true);
  expect(rows[2], undated, {"", "", "", ""}, true);
  expect(rows[3], awake, {start, end, "", ""}, false);
}

// A file that cannot be read fails the whole, naming it, and leaves the output as it was.
TEST_F(NightSummaryTest, AnUnreadableNightWritesNothing) {
  const std::string dated = Write("dated", LocalInstant{kDec16At2300Cet, 3600}, true);
  const std::string out = (dir / "summary.csv").string();
  const std::string missing = (dir / "missing.tee").string();
  // The readable night comes first, so the failure is met with one good night already in the list.
  const ChartFileResult written = ExportNightSummary({dated, missing}, {}, out);
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.message.text().find(missing), std::string::npos) << written.message.text();
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace kalven6
