// What the window does with the operator's marks beyond keeping them (the store does that):
// where a new mark goes, and moving the window to one.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/chart.h"

namespace kalven6 {

// The longest text a mark may have, in characters (what a chart file keeps).
inline constexpr int kMaxMarkTextCharacters = 256;

// The sample a mark added at the cross cursor goes to: the cursor's X rounded to a sample and
// held within the recording (the longest series' points); none while the chart holds no
// point.
std::optional<int64_t> MarkSampleAtCursor(const Chart& chart);

// Moves the window so `sample` is in its middle, keeping the window's width; while paging, to the
// page holding it.
void CentreWindowOn(Chart& chart, int64_t sample);

}  // namespace kalven6
