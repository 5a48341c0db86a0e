// The chart file's metadata block (UTF-8 JSON): every series' name, title, kind, colour, width,
// visibility, point count and label kind; both axis ranges with their automatic flags; the cursor;
// the gaps in the frame sequence; the segments; the marks; the station that wrote it, the format
// and how the data blocks are encoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/caption.h"
#include "chart/chart.h"
#include "chartfile/chart_import.h"

namespace kalven6 {

// The metadata text of the chart with data `store` shown as `view` (marks past the last point of
// every series are left out: they mark nothing).
std::string ChartMetadataText(const SeriesStore& store, const ViewSnapshot& view);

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

// Parses and checks the metadata text: valid UTF-8 JSON naming a format, version, compression and
// encodings this station reads; the series set must be the sixteen series, each once; no text may
// hold a NUL; every mark lies within the recording (below the longest series' point count) and
// has a text MarkTextFault passes. Fills the series styles and view settings of `loaded`; nullopt
// with `error` naming the first fault (and the field it is in; the names of fields and the faults
// of their JSON stay as the file spells them, a fault of the recording's time line is a caption).
std::optional<ParsedMetadata> ParseChartMetadata(std::string_view text, LoadedChart& loaded,
                                                 CaptionMessage& error);

}  // namespace kalven6
