/*
 * Finds the newest point of a series inside the bottom axis' visible range and reads the chart's
 * calibration value there.
 */
#include "calibration/calibration_reading.h"

#include <cmath>

namespace kalven6 {

int64_t LastVisibleIndex(const Chart& chart, int position) {
  const int64_t count = int64_t(chart.store().series(position).count());
  const double first = std::ceil(chart.view().bottom().min);
  const double last = std::floor(chart.view().bottom().max);
  if (count == 0 || last < first || last < 0) return -1;
  const int64_t index = last < double(count - 1) ? int64_t(last) : count - 1;
  // A window from 12 on over 10 points gives index 9, which lies before it: none.
  return double(index) >= first ? index : -1;
}

std::optional<double> CalibrationReading(const Chart& chart) {
  return YValueAt(chart.store(), kCalibrationPosition,
                  LastVisibleIndex(chart, kCalibrationPosition));
}

}  // namespace kalven6
