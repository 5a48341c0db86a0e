// The bottom axis' ticks. A chart that knows when its samples were taken puts them on round steps
// of the clock (1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h; days) in local
// time, whichever series are visible: milliseconds only when ticks are under a second apart, the
// date on the first tick and where a day begins when the window crosses midnight or spans more
// than a day. Beyond the newest sample the clock runs on at the stream's rate.
//
// A chart that does not know its dates reads the time labels of Series16, shown or not, else the
// point labels of the first visible series that carries them (numbers from the simulator). A tick
// beyond that series' newest point shows the label the point at that position will get at the
// stream's rate (two samples per frame, a frame every 125 ms at 16 samples per second), and a tick
// at a point without a label shows nothing, so clock times never stand next to bare sample numbers.
// Without a labelled visible series the ticks are sample numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart.h"

namespace kalven6 {

// A step of 1, 2 or 5 times a power of ten, at least `unitsPerPixel * pixels`.
double NiceStep(double unitsPerPixel, int pixels);

struct BottomTick {
  double x = 0.0;  // sample position
  std::string text;
  bool dated = false;  // the text names the date
  bool operator==(const BottomTick&) const = default;
};
// The ticks over `window`, at least `minSamplesApart` samples apart, in order.
std::vector<BottomTick> BottomTicksOf(const Chart& chart, const AxisRange& window,
                                      double minSamplesApart);

std::string BottomTickText(const Chart& chart, int64_t x);
// The series whose labels the ticks read: Series16 when it carries time labels, else the first
// visible one that carries labels, or none.
const ChartSeries* TickLabelSeries(const Chart& chart);

}  // namespace kalven6
