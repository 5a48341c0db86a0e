// The chart file's metadata block: every series' name, title, kind, colour, width, visibility,
// point count and label kind; both axis ranges with their automatic flags; the cursor; the gaps
// in the frame sequence; the station that wrote it and how the data blocks are encoded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chartfile/chart_import.h"
#include "chartfile/json.h"

namespace kalven6 {

JsonValue ChartMetadata(const Chart& chart);

// One series as the metadata lists it, in file order.
struct StoredSeries {
  int position = 0;  // list position of the series of that name
  size_t points = 0;
  LabelKind labels = LabelKind::None;
};

struct ParsedMetadata {
  std::vector<StoredSeries> series;
  std::string station;
};

// Checks the metadata (the series set must be the sixteen series, each once) and fills the view
// settings of `loaded`; nullopt with `error` naming the first fault.
std::optional<ParsedMetadata> ParseChartMetadata(const JsonValue& metadata, LoadedChart& loaded,
                                                 std::string& error);

}  // namespace kalven6
