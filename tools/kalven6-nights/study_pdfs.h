// kalven6-nights' PDFs: each night's report (--report) and the study's picture, study.pdf.
// Drawing them takes Qt's painter, so the tool has them only when built with Qt
// (KALVEN6_TOOL_PAINTS); each starts a GUI application of its own on the offscreen platform
// (unless QT_QPA_PLATFORM names another), so no display is needed.
#pragma once

#include <string>

#include "chart/series_store.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/night_summary.h"
#include "chartfile/study_sheet.h"

namespace kalven6 {

// The night report of `store` (scored with `options`) to `path`, naming the chart file `source`
// in its title, in `language` ("ru" or "en").
ChartFileResult WriteStudyReportPdf(const SeriesStore& store, const NightSummaryOptions& options,
                                    const std::string& source, const std::string& path,
                                    const std::string& language);

// The study's nights `sheet` to `path`, in `language`.
ChartFileResult WriteStudyPdf(const StudySheet& sheet, const std::string& path,
                              const std::string& language);

}  // namespace kalven6
