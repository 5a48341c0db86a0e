// The night report: what a reviewer hands on after a night, computed from the chart and its
// 30-second epochs. It opens with the night scored (signal/night_scoring.h: the sleep period
// after van Hees et al. 2018, the states, the figures; a figure the night does not define is left
// empty, never 0). Times are the recording's own (a slot is 62.5 ms, gaps counted), so every
// figure is known even when the recording's date is not; clock times are then left out.
//
// Position times count the samples present (each 62.5 ms) in epochs of that position, not whole
// epochs: an epoch half lost in a gap adds 15 s. Samples taken while the filters settled after a
// start (chart/settling_ranges.h) tell no position, movement or REM: they are a row of their own,
// so the positions still add up to the time recorded.
// The gaps are the breaks in the frame sequence the station noted (their count, the time lost,
// the longest); coverage (samples present ÷ slots spanned) also counts time between recordings
// appended to one chart.
//
// The figures are laid out once as tables of captions and values (NightReportTables), which the
// text rendering and the PDF both draw, so the two never tell different things.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/caption.h"
#include "base/local_instant.h"
#include "chart/series_store.h"
#include "signal/night_epochs.h"
#include "signal/night_scoring.h"

namespace kalven6 {

struct NightReportOptions {
  // An epoch's REM mean above it counts as high, in the hours and in the night's scoring; none:
  // each hour's percentiles instead.
  std::optional<double> remThreshold;
  // By BodyPosition; empty: its code. The one named so is the supine position
  // (chart/night_review_settings.h).
  std::array<std::string, kPositionCount> positionNames;
  // The night is scored with it when remThreshold is none (the night review's threshold); none
  // too: with the automatic one.
  std::optional<double> reviewRemThreshold;
};

// The REM indicator over one clock hour (one hour from the recording's start when the date is
// unknown), from its epochs' means.
struct RemHour {
  std::optional<LocalInstant> start;  // the clock hour's start, local (none: date unknown)
  int64_t elapsedMs = 0;  // the hour's start from the recording's start (below 0: begun before)
  int32_t epochs = 0;     // epochs with REM samples
  double mean = 0.0;      // of all its REM samples
  std::optional<double> shareAbove;  // of its epochs above the threshold, when one is set
  double p50 = 0.0, p90 = 0.0;       // of its epochs' means, nearest rank
};

struct NightReportMark {
  std::optional<LocalInstant> at;  // none: date unknown
  int64_t elapsedMs = 0;           // from the recording's start
  int64_t epoch = 0;               // the epoch holding it (for the pictures)
  std::string text;
};

struct NightReport {
  NightScore score;
  NightFigures figures;
  // The sleep period's start and end (none: no sleep period, or the date unknown).
  std::optional<LocalInstant> sleepOnset, finalWake;
  bool supineNamed = false;  // score.supine is the position named supine, not the longest held
  std::optional<LocalInstant> start, end;  // first and last sample (none: date unknown)
  int64_t samples = 0;                     // present
  int64_t spannedSlots = 0;                // first to last sample
  int64_t durationMs = 0;                  // slots × 62.5 ms
  double coverage = 0.0;                   // samples ÷ slots (0 without samples)
  int64_t gaps = 0;
  int64_t gapLostMs = 0;
  int64_t longestGapMs = 0;
  int64_t movingMs = 0;  // samples with movement × 62.5 ms
  int64_t movementBouts = 0;
  std::array<int64_t, kPositionCount> positionMs{};  // by BodyPosition
  int64_t unknownPositionMs = 0;                     // samples present of no known position
  int64_t settlingMs = 0;                            // samples present while the filters settled
  std::array<std::string, kPositionCount> positionNames;
  int64_t inactiveMs = 0;
  int64_t inactivityBouts = 0;
  int64_t longestInactiveMs = 0;
  std::optional<LocalInstant> longestInactiveStart;
  InactivitySettings inactivity;  // the thresholds the bouts were found with
  std::optional<double> remThreshold;
  std::vector<RemHour> remHours;
  std::vector<NightReportMark> marks;
};

// The report of `store`'s chart, whose epoch table is `epochs`.
NightReport MakeNightReport(const SeriesStore& store, const NightEpochs& epochs,
                            const NightReportOptions& options = {});

// One table of the report: a title, column headings (none for a table of caption and value) and
// rows of cells, each a caption (translated where shown) or a value as CaptionText "%1".
struct NightReportTable {
  const char* title = "";
  std::vector<const char*> columns;
  std::vector<std::vector<CaptionText>> rows;
};

// The night's figures, summary, positions, REM indicator per hour and marks, in that order (the
// marks' table only when there are marks).
std::vector<NightReportTable> NightReportTables(const NightReport& report);

// The tables as plain text: each table's title, its headings and rows with cells joined by
// " | ", a blank line between tables.
std::vector<std::string> NightReportLines(const NightReport& report);

// "2026-12-16 22:30:05 +01:00"; "hh:mm:ss" of a duration (hours beyond 24 as they are), with
// ".mmm" when asked (the gaps, often shorter than a second).
std::string ReportDateTime(const LocalInstant& at);
std::string ReportDuration(int64_t ms, bool milliseconds = false);

}  // namespace kalven6
