// Nights side by side (kalven6-chartfile --summary): one CSV row per night, its figures as the
// night's scoring gives them (signal/night_scoring.h), for a study's spreadsheet:
//   file               the chart file as named (a text cell, see base/csv_text.h)
//   start, end         the recording's first and last sample
//   sleep_onset        the sleep period's start
//   final_wake         its end
//   sleep_period_min   its length
//   total_sleep_min    its sleep and rem epochs
//   sleep_efficiency   total sleep ÷ sleep period (0-1)
//   waso_min           its wake epochs
//   awakenings         its runs of wake epochs
//   sleep_latency_min  the recording's start to sleep onset
//   rem_latency_min    sleep onset to the first rem epoch
//   rem_min            rem epochs
//   rem_pct            rem ÷ total sleep (0-100)
//   rem_episodes       rem episodes
//   supine_pct         sleep lying supine ÷ total sleep (0-100)
// Times are ISO 8601 with the offset as the epoch CSV writes them, empty when the recording's date
// is unknown; minutes are decimals; a figure the night does not define (no sleep period, no REM
// threshold, no sleep) is an empty cell, never 0. Numbers are in the shortest form that reads
// back to the same double.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/series_store.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/epoch_csv.h"
#include "signal/night_epochs.h"
#include "signal/night_scoring.h"

namespace kalven6 {

struct NightSummaryOptions {
  InactivitySettings rest;             // sustained inactivity's thresholds
  std::optional<double> remThreshold;  // none: each night's automatic one
  PositionNames positionNames;         // the wearer's names (hence the supine position)
};

// The header line and one night's line, each ending in a newline: `file` as named, `store` its
// chart, `epochs` its epoch table and `score` their scoring.
void AppendNightSummaryHeader(std::string& out);
void AppendNightSummaryRow(std::string& out, std::string_view file, const SeriesStore& store,
                           const NightEpochs& epochs, const NightScore& score);

// Reads the chart files `files` (each as ChartFilePath names it) one after another and writes
// their rows, in that order, to `path` as every output is written. A file that cannot be read
// fails the whole with its message (naming it) and leaves `path` as it was.
ChartFileResult ExportNightSummary(const std::vector<std::string>& files,
                                   const NightSummaryOptions& options, const std::string& path);

}  // namespace kalven6
