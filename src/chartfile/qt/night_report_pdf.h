// The night report as a PDF for a colleague: an A4 document drawn with Qt's painter (text stays
// text, so the figures can be searched and copied): the title and the chart's file, the night's
// figures, its hypnogram (wake, sleep and REM, the sleep period bracketed) with a legend of its
// shades, the summary, the night's overview strips (the whole night, then in parts of a few hours
// each) with a legend of the positions, then the positions, the REM indicator per hour and the
// marks as tables, which run on over as many pages as they need (their headings repeated). Needs a
// QGuiApplication.
#pragma once

#include <QString>
#include <string>

#include "chartfile/chart_file_result.h"
#include "chartfile/night_report.h"
#include "signal/night_epochs.h"

namespace kalven6 {

// Writes `report`, made from the epoch table `epochs`, to `path` as every output is written (an
// existing file is replaced only when the whole PDF is written; "-" is standard output).
// `source` names the chart in the title (empty: none). Progress goes from 0 to 1 as pages fill.
ChartFileResult ExportNightReportPdf(const NightReport& report, const NightEpochs& epochs,
                                     const QString& source, const std::string& path,
                                     const ProgressFn& progress = {});

}  // namespace kalven6
