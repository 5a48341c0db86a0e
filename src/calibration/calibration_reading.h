// What a calibration point records: the newest visible value of the chart series at position 14
// (`Series12` "S12-REM-LP_E*2").
#pragma once

#include <cstdint>
#include <optional>

#include "chart/chart.h"

namespace kalven6 {

inline constexpr int kCalibrationPosition = PosSeries12;

// Index of the last point of the series at `position` inside the bottom axis' visible range;
// -1 when none is.
int64_t LastVisibleIndex(const Chart& chart, int position);

// The reading of one point; nullopt when the series has no visible point.
std::optional<double> CalibrationReading(const Chart& chart);

}  // namespace kalven6
