// The night's epoch table as CSV, one row per 30-second epoch (the last, partial one and the
// empty epochs of a long gap included), for a colleague's spreadsheet or statistics:
//   start         the epoch's start, ISO 8601 as the chart's CSV export writes instants (empty
//                 when the recording's date is unknown)
//   samples       samples present (480 in a whole epoch without gaps)
//   coverage      samples ÷ 480
//   movement      share of the samples with movement (0-1)
//   rem_mean      mean of the REM indicator
//   rem_max       its maximum
//   position      dominant axis and sign of the low-passed acceleration ("+X", "-X", ... "-Z";
//                 written '+X, as a text a spreadsheet does not take for a formula)
//   inactive      1 when the epoch lies within a bout of sustained inactivity, else 0
//   epoch         the epoch's number k (slots 480k .. 480k+479)
//   moving_bouts  movement bouts that start in the epoch
//   position_name the wearer's name of the position ("на спине"; its code when it has none),
//                 quoted
//   period        1 when the epoch belongs to the night's sleep period, else 0
//   state         the epoch's state: wake, sleep or rem; empty for an epoch without samples
//                 (signal/night_scoring.h)
// Numbers are written in the shortest form that reads back to the same double; a measure without
// samples to tell it (an epoch in a gap) leaves its cell empty.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/local_instant.h"
#include "chart/series_store.h"
#include "chartfile/chart_file_result.h"
#include "signal/night_epochs.h"
#include "signal/night_scoring.h"

namespace kalven6 {

// The names of the six positions, by BodyPosition; an empty one is the position's code.
using PositionNames = std::array<std::string, kPositionCount>;

// The header line and one epoch's line, each ending in a newline; `score` is the scoring of the
// table the epoch belongs to.
void AppendEpochCsvHeader(std::string& out);
void AppendEpochCsvRow(std::string& out, const Epoch& epoch,
                       const std::optional<LocalInstant>& start, const NightScore& score,
                       const PositionNames& names = {});

// Writes the table `epochs` of `store`'s chart, scored as `score`, to `path` ("-": standard
// output) as every output is written: an existing file is replaced only when the whole CSV is
// written.
ChartFileResult ExportEpochCsv(const SeriesStore& store, const NightEpochs& epochs,
                               const NightScore& score, const std::string& path,
                               const PositionNames& names = {});

}  // namespace kalven6
