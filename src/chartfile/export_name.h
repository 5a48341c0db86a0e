// The names the export dialogs offer and complete: a file named for the recording's start, with
// its type's extension, and the extension added to a name typed without one.
#pragma once

#include <string>
#include <string_view>

#include "chart/series_store.h"

namespace kalven6 {

// What an export writes, for its extension and the name it offers.
enum class ExportKind { ChartFile, Csv, Bdf, Epochs, NightReport };

// ".tee", ".csv", ".bdf", ".csv", ".pdf".
std::string_view ExportExtension(ExportKind kind);

// "night-2026-12-16_22-30.csv": the local date and time of the first sample (its segment's
// start), so a folder of nights lists them in order; "night.csv" when the chart does not know
// its date. The epoch table's name ends "-epochs.csv".
std::string SuggestedExportName(const SeriesStore& store, ExportKind kind);

// `path` with `extension` added when its file name has none; standard output ("-"), a device or
// a pipe keeps its own name.
std::string WithExtension(const std::string& path, std::string_view extension);

}  // namespace kalven6
