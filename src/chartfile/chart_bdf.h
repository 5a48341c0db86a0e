// The chart as BDF+ (24-bit European Data Format with annotations), for EDF viewers and sleep
// analysis tools: one signal per series labelled with its title (the format keeps 16
// characters), at the stream's rate of 16 samples per second, one data record per second.
#pragma once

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
// is finer than one count (for ranges below 16,777,215 counts). The recording starts on `date`
// at the time of the first Series16 label; each gap in the frame sequence becomes an annotation
// with its "SyncError" text, and a series that ends before the others gets "<title> ends".
// Series shorter than the recording, and the last second, are filled with their last value.
ChartFileResult ExportChartBdf(const SeriesStore& store, const std::string& path, CivilDate date,
                               const ProgressFn& progress = {});

}  // namespace kalven6
