// The night's scoring against the emulator's scripted nights: each night is written as a capture
// with its truth, replayed through the station's receive road into a chart file, and scored by
// kalven6-chartfile --epochs with the automatic REM threshold; the states must agree with the
// script as well as the README says. KALVEN6_AGREEMENT_NIGHTS ("SCRIPT@SEED;...") replaces the
// nights (bench/scoring_agreement.sh measures more of them this way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "e2e/score_agreement.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

using namespace kalven6::e2e;
namespace fs = std::filesystem;
using testing::RunProcess;

struct ScriptedNight {
  std::string script;
  std::string seed;
};

std::vector<ScriptedNight> Nights() {
  const char* given = std::getenv("KALVEN6_AGREEMENT_NIGHTS");
  std::istringstream list(given ? given
                                : "typical@3;wake:25,nrem:60,rem:15,nrem:70,wake:3,nrem:20,"
                                  "rem:25,nrem:65,rem:30,nrem:50,rem:20,wake:10@11");
  std::vector<ScriptedNight> nights;
  for (std::string item; std::getline(list, item, ';');) {
    const size_t at = item.rfind('@');
    nights.push_back({item.substr(0, at), at == std::string::npos ? "1" : item.substr(at + 1)});
  }
  return nights;
}

TEST(ScoringAgreementTest, ScriptedNightsAreScoredAsScripted) {
  const fs::path dir = testing::FreshDirectory("scoring_agreement");
  int n = 0;
  for (const ScriptedNight& night : Nights()) {
    SCOPED_TRACE(night.script + " seed " + night.seed);
    const std::string base = (dir / ("night" + std::to_string(n++))).string();
    const std::string capture = base + ".cap", truth = base + "-truth.csv", chart = base + ".tee",
                      epochs = base + "-epochs.csv";
    const auto played = RunProcess(
        kEmulator, {"--night", night.script, "--seed", night.seed, "--write-capture", capture,
                    "--truth", truth, "--start", "2026-12-16T22:30:00+01:00", "--quiet"});
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    const auto replayed = RunProcess(kReplay, {capture, "--tee", chart});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
    const auto scored = RunProcess(kChartfile, {chart, "--epochs", epochs});
    ASSERT_EQ(scored.exitCode, 0) << scored.errors;

    const testing::ScoreAgreement a = testing::CompareWithTruth(epochs, truth);
    std::printf(
        "night %s seed %s: %lld epochs, onset error %.1f min, final wake error %.1f min, "
        "sleep/wake agreement %.1f %%, REM sensitivity %.1f %%, precision %.1f %%, kappa %.2f\n",
        night.script.c_str(), night.seed.c_str(), static_cast<long long>(a.epochs), a.onsetErrorMin,
        a.finalWakeErrorMin, 100.0 * a.sleepWakeAgreement, 100.0 * a.remSensitivity,
        100.0 * a.remPrecision, a.kappa);
    EXPECT_LE(a.onsetErrorMin, 10.0);
    EXPECT_LE(a.finalWakeErrorMin, 10.0);
    EXPECT_GE(a.sleepWakeAgreement, 0.90);
    EXPECT_GE(a.remSensitivity, 0.80);
    EXPECT_GE(a.remPrecision, 0.80);

    // With a given threshold, every epoch's state is what the rule makes of its own cells.
    const std::string given = base + "-given.csv";
    const auto rescored =
        RunProcess(kChartfile, {chart, "--epochs", given, "--rem-threshold", "400"});
    ASSERT_EQ(rescored.exitCode, 0) << rescored.errors;
    const auto rows = testing::CsvRows(given);
    const auto& h = rows[0];
    const auto at = [&](const char* name) {
      return size_t(std::find(h.begin(), h.end(), name) - h.begin());
    };
    const size_t samples = at("samples"), inactive = at("inactive"), rem = at("rem_mean"),
                 period = at("period"), state = at("state");
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      std::string expected = "wake";
      if (row[samples] == "0")
        expected = "";
      else if (row[period] == "1" && row[inactive] == "1")
        expected = !row[rem].empty() && std::stod(row[rem]) > 400.0 ? "rem" : "sleep";
      ASSERT_EQ(row[state], expected) << "epoch row " << r;
    }
  }
}

}  // namespace
}  // namespace kalven6
