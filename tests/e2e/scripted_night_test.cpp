// The emulator's scripted nights: scripts read or refused in words, the typical night's shape,
// the truth file of every epoch, and a night the station's own receive road can tell apart by
// stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/series_table.h"
#include "e2e/programs.h"
#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;
using testing::RunProcess;

struct TruthRow {
  std::string start;
  std::string stage;
};

// The rows of a truth file, checking that row k is epoch k.
std::vector<TruthRow> ReadTruth(const std::string& path) {
  std::istringstream lines(ReadAll(path));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "epoch,start,stage");
  std::vector<TruthRow> rows;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string epoch;
    TruthRow row;
    std::getline(cells, epoch, ',');
    std::getline(cells, row.start, ',');
    std::getline(cells, row.stage, ',');
    EXPECT_EQ(epoch, std::to_string(rows.size())) << line;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Stages(const std::vector<TruthRow>& rows) {
  std::vector<std::string> stages;
  for (const TruthRow& row : rows) stages.push_back(row.stage);
  return stages;
}

// A stage and how many epochs in a row hold it.
struct StageRun {
  std::string stage;
  size_t epochs = 0;
};

std::vector<StageRun> Runs(const std::vector<std::string>& stages) {
  std::vector<StageRun> runs;
  for (const std::string& stage : stages) {
    if (runs.empty() || runs.back().stage != stage) runs.push_back({stage, 0});
    ++runs.back().epochs;
  }
  return runs;
}

TEST(ScriptedNightE2e, ScriptsAreReadOrRefusedInWords) {
  const std::string dir = testing::FreshDirectory("night_scripts");
  const std::string capture = dir + "/night.bin", truth = dir + "/truth.csv";
  // Good scripts and the stages of their epochs (the capture lasts the script).
  const std::vector<std::pair<std::string, std::vector<std::string>>> good = {
      {"wake:1", {"wake", "wake"}},
      {"nrem:0.5,rem:0.5,wake:0.5", {"nrem", "rem", "wake"}},
      {"rem:2.5e-1", {"rem"}},
      {"nrem:0.75", {"nrem", "nrem"}},  // the last, half epoch too
      {"wake:0.5,wake:0.5", {"wake", "wake"}},
  };
  for (const auto& [script, stages] : good) {
    const auto run = RunProcess(
        kEmulator, {"--night", script, "--write-capture", capture, "--truth", truth, "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << script << ": " << run.errors;
    EXPECT_EQ(Stages(ReadTruth(truth)), stages) << script;
  }
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--night", ""}, "--night is empty"},
      {{"--night", "nap:10"}, "--night stage 1 \"nap:10\": the stage is wake, nrem or rem"},
      {{"--night", "WAKE:10"}, "stage 1 \"WAKE:10\": the stage is wake, nrem or rem"},
      {{"--night", "wake:20,nrem70"}, "stage 2 \"nrem70\" is not STAGE:MINUTES"},
      {{"--night", "wake:20,"}, "stage 2 \"\" is not STAGE:MINUTES"},
      {{"--night", ",wake:20"}, "stage 1 \"\" is not STAGE:MINUTES"},
      {{"--night", "wake:0"}, "\"wake:0\": the minutes are a positive decimal number"},
      {{"--night", "rem:-5"}, "\"rem:-5\": the minutes are a positive decimal number"},
      {{"--night", "rem:ten"}, "the minutes are a positive decimal number"},
      {{"--night", "rem:0x10"}, "the minutes are a positive decimal number"},
      {{"--night", "rem: 10"}, "the minutes are a positive decimal number"},
      {{"--night", "rem:10:5"}, "the minutes are a positive decimal number"},
      {{"--night", "nrem:inf"}, "the minutes are a positive decimal number"},
      {{"--night", "nrem:1e-6"}, "\"nrem:1e-6\" lasts less than a millisecond"},
      {{"--night", "nrem:1e6,nrem:1e6"}, "--night lasts longer than 1e7 s"},
      {{"--night", "typical", "--truth", ""}, "--truth expects a file path"},
      {{"--truth", truth}, "--truth needs --night"},
      {{"--positioner", "--night", "typical"}, "--positioner takes only --link"},
  };
  for (const auto& [args, message] : bad) {
    const auto run = RunProcess(kEmulator, args);
    EXPECT_EQ(run.exitCode, 2) << message;
    EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
  }
}

// Every seed its own night, each of the typical shape: 15-25 minutes awake, four or five REM
// episodes each longer than the one before (about 10 to 30 minutes), two or three short
// awakenings between them, a final wake, 6 to 8 hours in all. Epochs round each stage by up to
// one epoch.
TEST(ScriptedNightE2e, TypicalNightsHaveTheShapeOfANight) {
  const std::string dir = testing::FreshDirectory("typical_nights");
  std::vector<std::vector<std::string>> nights;
  for (const char* seed : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    const std::string truth = dir + "/truth" + seed + ".csv";
    const auto run = RunProcess(kEmulator, {"--night", "typical", "--seed", seed, "--truth", truth,
                                            "--write-capture", dir + "/night.bin"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    nights.push_back(Stages(ReadTruth(truth)));
    const std::vector<StageRun> runs = Runs(nights.back());
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs.front().stage, "wake");
    EXPECT_GE(runs.front().epochs, 30u - 1);
    EXPECT_LE(runs.front().epochs, 50u + 1);
    EXPECT_EQ(runs[1].stage, "nrem");
    EXPECT_EQ(runs.back().stage, "wake");
    EXPECT_GE(runs.back().epochs, 2u);
    EXPECT_GE(nights.back().size(), 6u * 120);
    EXPECT_LE(nights.back().size(), 8u * 120);

    std::vector<size_t> rem;
    size_t awakenings = 0;
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
      if (runs[i].stage == "rem") rem.push_back(runs[i].epochs);
      if (runs[i].stage != "wake") continue;
      ++awakenings;
      EXPECT_GE(runs[i].epochs, 2u - 1);
      EXPECT_LE(runs[i].epochs, 10u + 1);
      EXPECT_EQ(runs[i - 1].stage, "rem");
    }
    EXPECT_GE(awakenings, 2u);
    EXPECT_LE(awakenings, 3u);
    ASSERT_GE(rem.size(), 4u);
    ASSERT_LE(rem.size(), 5u);
    EXPECT_GE(rem.front(), 2u * 7);
    EXPECT_LE(rem.front(), 2u * 13);
    EXPECT_GE(rem.back(), 2u * 27);
    EXPECT_LE(rem.back(), 2u * 33);
    for (size_t i = 1; i < rem.size(); ++i) EXPECT_GT(rem[i], rem[i - 1]) << "REM episode " << i;
  }
  for (size_t i = 1; i < nights.size(); ++i) EXPECT_NE(nights[i], nights[i - 1]);
}

// The typical night tells its script, and that script plays the same night, sample for sample.
TEST(ScriptedNightE2e, TypicalNightPlaysAsTheScriptItTells) {
  const std::string dir = testing::FreshDirectory("typical_script");
  const auto typical = RunProcess(kEmulator, {"--night", "typical", "--seed", "7", "--duration",
                                              "1200", "--write-capture", dir + "/typical.bin"});
  ASSERT_EQ(typical.exitCode, 0) << typical.errors;
  const size_t from = typical.errors.find("min: ");
  ASSERT_NE(from, std::string::npos) << typical.errors;
  const std::string script =
      typical.errors.substr(from + 5, typical.errors.find('\n', from) - from - 5);
  const auto scripted = RunProcess(kEmulator, {"--night", script, "--seed", "7", "--duration",
                                               "1200", "--write-capture", dir + "/script.bin"});
  ASSERT_EQ(scripted.exitCode, 0) << scripted.errors;
  EXPECT_EQ(ReadAll(dir + "/script.bin"), ReadAll(dir + "/typical.bin"));
  EXPECT_NE(ReadAll(dir + "/script.bin").size(), 0u);
}

// Epoch k spans 30 s from the first sample; the stage that covers most of it is its stage (the
// sum of its pieces, the earlier of two that cover as much), and after the script the last stage
// goes on. With --start each epoch has its date and time, across midnight.
TEST(ScriptedNightE2e, TruthGivesEachEpochTheStageThatCoversMostOfIt) {
  const std::string dir = testing::FreshDirectory("night_truth");
  const std::string truth = dir + "/truth.csv";
  // wake 36 s, nrem 36 s, rem 18 s, nrem 15 s; the capture lasts 2 minutes.
  auto run = RunProcess(kEmulator, {"--night", "wake:0.6,nrem:0.6,rem:0.3,nrem:0.25", "--duration",
                                    "120", "--start", "2026-12-16T23:59:15+01:00", "--truth", truth,
                                    "--write-capture", dir + "/night.bin", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadAll(truth),
            "epoch,start,stage\n"
            "0,2026-12-16T23:59:15.000+01:00,wake\n"
            "1,2026-12-16T23:59:45.000+01:00,nrem\n"
            "2,2026-12-17T00:00:15.000+01:00,rem\n"
            "3,2026-12-17T00:00:45.000+01:00,nrem\n");

  // wake 15 s = rem 15 s; then nrem 9 + 9 s outweigh rem 12 s.
  run = RunProcess(kEmulator, {"--night", "wake:0.25,rem:0.25,nrem:0.15,rem:0.2,nrem:0.15",
                               "--truth", truth, "--write-capture", dir + "/night.bin", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadAll(truth), "epoch,start,stage\n0,,wake\n1,,nrem\n");

  // A truth that cannot be written fails the run in words, before any capture.
  run = RunProcess(kEmulator, {"--night", "rem:1", "--truth", dir + "/missing/truth.csv",
                               "--write-capture", dir + "/unwritten.bin", "--quiet"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("missing/truth.csv"), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(dir + "/unwritten.bin"));
}

// The station's receive road, replaying a capture of wake, non-REM and REM sleep, sees movement
// in the wake and much less in sleep, and its REM indicator clearly higher in REM sleep than in
// non-REM sleep. A sanity check of the wearer, not a tuning target.
TEST(ScriptedNightE2e, StationSeesTheStagesOfTheNight) {
  const std::string dir = testing::FreshDirectory("night_stages");
  const std::string capture = dir + "/night.bin";
  const auto run = RunProcess(kEmulator, {"--night", "wake:5,nrem:10,rem:10", "--seed", "3",
                                          "--write-capture", capture, "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::ifstream in(capture, std::ios::binary);
  testing::RecordingSink sink;
  CaptureReplay replay(sink, [](const std::string&) {});
  ASSERT_FALSE(replay.Run(in));
  constexpr size_t kPerMinute = 960;
  ASSERT_EQ(sink.values.size(), 25 * kPerMinute);

  struct Part {
    double moving = 0.0;  // share of samples
    double rem = 0.0;     // mean REM indicator
  };
  // Minutes [first, end), leaving the filters a minute to settle after each change.
  auto part = [&](size_t first, size_t end) {
    Part p;
    for (size_t i = first * kPerMinute; i < end * kPerMinute; ++i) {
      p.moving += sink.values[i][PosSeries15] != 0.0;
      p.rem += sink.values[i][PosSeries12];
    }
    const double n = double((end - first) * kPerMinute);
    return Part{p.moving / n, p.rem / n};
  };
  const Part wake = part(1, 5), nrem = part(6, 15), rem = part(16, 25);
  EXPECT_GT(wake.moving, 0.1);
  EXPECT_GT(wake.moving, 5.0 * nrem.moving);
  EXPECT_GT(wake.moving, 5.0 * rem.moving);
  EXPECT_GT(rem.rem, 2.0 * nrem.rem);
}

}  // namespace
}  // namespace kalven6
