// The station's chart file (".tee"; layout in chart_file_format.h and docs/chart-file-format.md):
// the whole chart with every point, written atomically and read back only after every byte of it
// has been checked.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "chart/chart.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/chart_import.h"

namespace kalven6 {

// The name a chart file command uses: ".tee" added when the last part of `path` has no
// extension (run1 -> run1.tee; run1.dat stays). "-" (standard output) and an existing device or
// pipe keep their names.
std::string ChartFilePath(const std::string& path);

// "Экспорт": writes the chart (points, labels, titles, colours, widths, gaps, segments and marks
// of `store`;
// visibility, axes and cursor of `view`) to ChartFilePath(path). A failure leaves an existing file
// there as it was.
ChartFileResult ExportChartFile(const SeriesStore& store, const ViewSnapshot& view,
                                const std::string& path, const ProgressFn& progress = {});

struct ChartFileRead {
  std::optional<LoadedChart> chart;           // empty when the file is bad
  std::string path;                           // the file read
  CaptionMessage error;                       // "<path>: what is wrong"
  uint32_t version = 0;                       // format version of the file
  std::string station;                        // the station that wrote it
  uint64_t bytes = 0;                         // file size
  std::array<size_t, kSeriesCount> points{};  // per list position, as the metadata lists them
};

// Reads and checks a whole chart file (header, version, every block's length against the file
// and its checksums, the metadata, the series set, every point) without touching any chart.
ChartFileRead ReadChartFile(const std::string& path, const ProgressFn& progress = {});

// The file header and the metadata alone, checked as ReadChartFile checks them: `chart` holds the
// styles, visibility, label kinds, axes, cursor and gaps but no points (`points` counts them). It
// reads a few kilobytes whatever the file's size; the data blocks are neither read nor checked.
ChartFileRead ReadChartFileInfo(const std::string& path);

// "Импорт": ReadChartFile, then, only when the file is good, ImportIntoChart. A bad file leaves
// the chart and `GlobalDataLen` exactly as they were.
ChartFileResult ImportChartFile(Chart& chart, const std::string& path,
                                const ProgressFn& progress = {});

}  // namespace kalven6
