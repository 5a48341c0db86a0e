// The night review's settings and whether the overview is shown, kept between runs in the
// station's QSettings ("kalven6" / "kalven6-station", group "nightReview"). Values missing or out
// of range read as the defaults (for the REM threshold: automatic).
#pragma once

#include "chart/night_review_settings.h"

namespace kalven6 {

NightReviewSettings LoadNightReviewSettings();
void SaveNightReviewSettings(const NightReviewSettings& settings);

// The overview under the chart: shown unless the operator hid it.
bool LoadOverviewShown();
void SaveOverviewShown(bool shown);

}  // namespace kalven6
