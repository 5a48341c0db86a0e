// How well the station's scoring of a night agrees with the night's truth: the epoch CSV's
// `period` and `state` columns against the emulator's scripted stage of every epoch (wake, nrem,
// rem), epoch by epoch from the recording's first sample.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chartfile/csv_rows.h"

namespace kalven6::testing {

struct ScoreAgreement {
  double onsetErrorMin = NAN;       // |scored - scripted| sleep onset
  double finalWakeErrorMin = NAN;   // |scored - scripted| final wake
  double sleepWakeAgreement = 0.0;  // inside the scored sleep period
  double remSensitivity = 0.0;      // scripted REM epochs scored rem
  double remPrecision = 0.0;        // rem epochs scripted REM
  double kappa = 0.0;               // Cohen's κ over wake, sleep (nrem) and rem
  int64_t epochs = 0;               // compared (scored with samples and scripted)
};

// 0 wake, 1 sleep or nrem, 2 rem; -1 none.
inline int StageClass(const std::string& stage) {
  if (stage == "wake") return 0;
  if (stage == "sleep" || stage == "nrem") return 1;
  if (stage == "rem") return 2;
  return -1;
}

// `epochsCsv` as the station writes it (header named columns), `truthCsv` with epoch,start,stage.
inline ScoreAgreement CompareWithTruth(const std::string& epochsCsv, const std::string& truthCsv) {
  const auto scored = CsvRows(epochsCsv);
  const auto truth = CsvRows(truthCsv);
  const auto column = [](const std::vector<std::string>& header, const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    return header.size();
  };
  std::map<int64_t, int> scripted;
  std::optional<int64_t> truthOnset, truthEnd;
  for (size_t r = 1; r < truth.size(); ++r) {
    const int64_t epoch = std::stoll(truth[r][0]);
    const int stage = StageClass(truth[r][2]);
    scripted[epoch] = stage;
    if (stage > 0) {
      if (!truthOnset) truthOnset = epoch;
      truthEnd = epoch + 1;
    }
  }
  const size_t epochCol = column(scored[0], "epoch"), periodCol = column(scored[0], "period"),
               stateCol = column(scored[0], "state");
  ScoreAgreement a;
  std::optional<int64_t> onset, end;
  int64_t confusion[3][3] = {};
  int64_t inPeriod = 0, periodAgree = 0;
  for (size_t r = 1; r < scored.size(); ++r) {
    const auto& row = scored[r];
    const int64_t epoch = std::stoll(row[epochCol]);
    const bool period = row[periodCol] == "1";
    if (period) {
      if (!onset) onset = epoch;
      end = epoch + 1;
    }
    const int state = StageClass(row[stateCol]);
    const auto it = scripted.find(epoch);
    if (state < 0 || it == scripted.end() || it->second < 0) continue;
    ++confusion[it->second][state];
    if (period) {
      ++inPeriod;
      if ((state > 0) == (it->second > 0)) ++periodAgree;
    }
  }
  if (onset && truthOnset) a.onsetErrorMin = std::fabs(double(*onset - *truthOnset)) / 2.0;
  if (end && truthEnd) a.finalWakeErrorMin = std::fabs(double(*end - *truthEnd)) / 2.0;
  if (inPeriod) a.sleepWakeAgreement = double(periodAgree) / double(inPeriod);
  int64_t total = 0, agree = 0, rows[3] = {}, cols[3] = {};
  for (int t = 0; t < 3; ++t)
    for (int s = 0; s < 3; ++s) {
      total += confusion[t][s];
      rows[t] += confusion[t][s];
      cols[s] += confusion[t][s];
      if (t == s) agree += confusion[t][s];
    }
  a.epochs = total;
  if (rows[2]) a.remSensitivity = double(confusion[2][2]) / double(rows[2]);
  if (cols[2]) a.remPrecision = double(confusion[2][2]) / double(cols[2]);
  if (total) {
    const double po = double(agree) / double(total);
    double pe = 0.0;
    for (int c = 0; c < 3; ++c) pe += double(rows[c]) * double(cols[c]) / double(total * total);
    a.kappa = pe < 1.0 ? (po - pe) / (1.0 - pe) : 1.0;
  }
  return a;
}

}  // namespace kalven6::testing
