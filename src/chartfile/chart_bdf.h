// The chart as BDF+ (24-bit European Data Format with annotations), for EDF viewers and sleep
// analysis tools: one signal per series with a 16-character label, its sensor and its filter
// (bdf_signals.h), in counts, at the stream's rate of 16 samples per second, one data record per
// second; the recording field names the station and its version.
#pragma once

#include <optional>
#include <string>

#include "chart/chart.h"
#include "chartfile/chart_file_result.h"

namespace kalven6 {

struct CivilDate {
  int year = 1985;  // the format takes 1985 to 2084
  int month = 1;
  int day = 1;
};

// Writes the chart to `path` (replaced only when the whole file is written). Each signal's
// physical range is its series' whole-number range, so no value is clipped and one digital step
// is finer than one count (for ranges below 16,777,215 counts). The recording starts at the date
// and local time of its first sample; a chart that does not know its date starts on
// `unknownDate` (1 January 1985, the format's "unknown", when none is given) at the time of its
// first Series16 label. Each gap in the frame sequence becomes an annotation in words ("Gap: 3
// frames lost (0.375 s)"), each later segment "Recording from <date and time>", each mark its text
// ("Mark" when it has none), and a series that ends before the others gets "<title> ends"; a text
// longer than 40 bytes (what BDF+ writers keep) is cut at a character and ends in "…". Series
// shorter than the recording, and the last second, are filled with their last value.
ChartFileResult ExportChartBdf(const SeriesStore& store, const std::string& path,
                               std::optional<CivilDate> unknownDate = std::nullopt,
                               const ProgressFn& progress = {});

}  // namespace kalven6
