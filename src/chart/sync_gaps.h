// Breaks in the frame sequence kept with the chart, so exports can mark where frames were lost.
// The sample pipeline reports a break as the status line "SyncError LL SS (hh:nn:ss.zzz)" right
// after it appended the two samples of the frame that followed the break.
#pragma once

#include <string_view>

#include "chart/chart.h"

namespace kalven6 {

// Records a gap before the newest frame's first sample when `line` is a "SyncError" line; other
// lines are ignored. Call it with each status line of the sample pipeline as it arises.
void NoteStatusLine(Chart& chart, std::string_view line);

}  // namespace kalven6
