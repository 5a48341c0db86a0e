// kalven6-chartfile --report: the chart's night report as PDF. Drawing it takes Qt's painter, so
// the tool has it only when built with Qt (KALVEN6_TOOL_PAINTS); every other mode needs no Qt and
// no display.
#pragma once

#include <string>

#include "chart/series_store.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/night_report.h"

namespace kalven6 {

// Writes the report of `store` (its epochs with the inactivity thresholds `rest`) to `path`,
// naming the chart file `source` in its title, in `language` ("ru", the station's own, or "en").
// Starts a GUI application of its own, on the offscreen platform unless QT_QPA_PLATFORM names
// another: the tool shows no window.
ChartFileResult WriteNightReportPdf(const SeriesStore& store, const InactivitySettings& rest,
                                    const NightReportOptions& options, const std::string& source,
                                    const std::string& path, const std::string& language);

}  // namespace kalven6
