// A study's picture as PDF (kalven6-nights' study.pdf), drawn with Qt's painter on A4 landscape:
// the nights side by side on one clock from 18:00 to 12:00, each a row with its name and date, its
// hypnogram (the shared painter) and its movement strip, grouped by wearer; then the trends
// across the nights: total sleep, sleep efficiency and REM share per night as small line charts
// and as a table. Needs a QGuiApplication.
#pragma once

#include <string>

#include "chartfile/chart_file_result.h"
#include "chartfile/study_sheet.h"

namespace kalven6 {

// Writes `sheet` to `path` as every output is written.
ChartFileResult ExportStudyPdf(const StudySheet& sheet, const std::string& path);

}  // namespace kalven6
