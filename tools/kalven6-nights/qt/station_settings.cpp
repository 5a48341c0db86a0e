/*
 * Takes the position names from the night review settings, loading them at each call.
 */
#include "kalven6-nights/station_settings.h"

#include "chart/qt/night_review_store.h"

namespace kalven6 {

PositionNames StationPositionNames() {
  return LoadNightReviewSettings().positionNames;
}

}  // namespace kalven6
