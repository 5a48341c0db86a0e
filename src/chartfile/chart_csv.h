// The chart as CSV, the text form of a recording: the replay tool's columns (sample index, the
// Series16 label, the sixteen series by title; numbers in their shortest exact form; each
// sample's date and time, the gaps in words and the marks' texts), written from the chart and
// read back into it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/chart_import.h"

namespace kalven6 {

// Writes one row per point of the longest series; a series without a point at a row leaves its
// cell empty. An existing file at `path` is replaced only when the whole CSV is written.
ChartFileResult ExportChartCsv(const SeriesStore& store, const std::string& path,
                               const ProgressFn& progress = {});

struct ChartCsvRead {
  std::optional<LoadedChart> chart;  // view settings at their defaults
  CaptionMessage error;              // "<path>: what is wrong"
  std::vector<std::string> ignored;  // column headers that name no series
};

// Reads a CSV with the columns "sample", "time" and series columns headed by a series' title or
// name (e.g. "S5-VCNL-LowPass" or "Series5"), in any order and number. Series without a column
// stay empty; columns naming no series are ignored (and listed), except "datetime", whose first
// row gives the recording's start, "mark", whose cells give the marks (as the export writes them;
// a cell holding a text MarkTextFault refuses makes the file refused) and "gap". Cells may be
// quoted as RFC 4180 quotes them. A file whose columns match no series, or whose rows are
// malformed, is refused. The "time" column labels Series16.
ChartCsvRead ReadChartCsv(const std::string& path, const ProgressFn& progress = {});

// "Импорт" of a CSV: ReadChartCsv, then, only when the file is good, ImportIntoChart.
ChartFileResult ImportChartCsv(Chart& chart, const std::string& path,
                               const ProgressFn& progress = {});

}  // namespace kalven6
