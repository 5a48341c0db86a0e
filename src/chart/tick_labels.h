// Texts of the bottom axis ticks. The axis reads the point labels of the first visible series that
// carries them: clock times live and in replays, numbers from the simulator. A tick beyond that
// series' newest point shows the label the point at that position will get at the stream's rate
// (two samples per frame, a frame every 125 ms at 16 samples per second), and a tick at a point
// without a label shows nothing, so clock times never stand next to bare sample numbers. Without
// a labelled visible series the ticks are sample numbers.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart.h"

namespace kalven6 {

std::string BottomTickText(const Chart& chart, int64_t x);
// The series whose labels the ticks read: the first visible one that carries labels, or none.
const ChartSeries* TickLabelSeries(const Chart& chart);

}  // namespace kalven6
