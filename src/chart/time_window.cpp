/*
 * Turns presets, new samples, wheel steps and a zoom reset into one sample range on the bottom
 * axis. SetTimeWindow places both ends through setters that drop an inverting write, while a
 * preset moves only the right end. ApplyTimeWindow also stores the two zones that FollowNewest
 * later reads to place the window around the newest sample.
 */
#include "chart/time_window.h"

#include <algorithm>
#include <cmath>

#include "base/stream_rate.h"
#include "chart/paging.h"

namespace kalven6 {

namespace {

// Multiples of `PointsPerMinute` for the presets "1м." .. "12ч.".
constexpr std::array<int32_t, 12> kMinutes = {1, 2, 3, 5, 10, 20, 30, 60, 120, 240, 480, 720};

// The bottom axis refuses a minimum above its maximum and a maximum below its minimum, so it
// never shows an inverted range.
void SetBottomMin(Chart& chart, double v) {
  if (v <= chart.view().bottom().max) chart.view().setBottom({v, chart.view().bottom().max});
}

void SetBottomMax(Chart& chart, double v) {
  if (v >= chart.view().bottom().min) chart.view().setBottom({chart.view().bottom().min, v});
}

}  // namespace

int32_t TimeWindowLength(int index, int32_t pointsPerMinute, int32_t globalDataLen) {
  if (index == 0) return pointsPerMinute / 4;
  if (index == 1) return pointsPerMinute / 2;
  if (index >= 2 && index < 2 + int(kMinutes.size())) return kMinutes[index - 2] * pointsPerMinute;
  return globalDataLen;
}

void SetTimeWindow(Chart& chart, double first, double last) {
  // Written in the order that keeps minimum <= maximum after each write.
  if (chart.view().bottom().max < first) {
    // Going from [0, 100] to [200, 300], a minimum of 200 written first would be refused against
    // the old maximum of 100.
    SetBottomMax(chart, last);
    SetBottomMin(chart, first);
  } else {
    SetBottomMin(chart, first);
    SetBottomMax(chart, last);
  }
}

void ApplyTimeWindow(Chart& chart, int index) {
  const bool wasPaging = chart.view().paging().on;
  if (wasPaging) SetPaging(chart, false);
  const int32_t w = TimeWindowLength(index, PointsPerMinute, chart.store().sampleCount());
  chart.view().setWindowChoice(index);
  // Integer division: w = 240 gives zones of 180 and 60, but w = 10 gives 6 and 2.
  chart.view().setKeepLeft((w / 4) * 3);
  chart.view().setFreeRight(w / 4);
  SetBottomMax(chart, std::trunc(chart.view().bottom().min) + w);
  chart.view().setWindowPoints(w);
  if (wasPaging) SetPaging(chart, true);
}

// With zones of 180 and 60 the window stays [0, 240] until n = 241, then jumps to [61, 301] and
// rests until n passes 301.
void FollowNewest(Chart& chart, int32_t n) {
  if (chart.view().followPaused()) return;
  const int64_t z1 = chart.view().keepLeft();
  const int64_t z2 = chart.view().freeRight();
  if (z1 + z2 > n)
    SetTimeWindow(chart, 0.0, double(z1 + z2));
  else if (n > chart.view().bottom().max)
    SetTimeWindow(chart, double(n - z1), double(n + z2));
}

void WheelScroll(Chart& chart, bool up) {
  double lo = chart.view().bottom().min;
  double hi = chart.view().bottom().max;
  // Near the data's start the window narrows: [10, 250] becomes [0, 230].
  if (up) {
    lo = std::max(lo - kWheelStep, 0.0);
    hi = std::max(hi - kWheelStep, 0.0);
  } else {
    const double end = chart.store().sampleCount();
    lo = std::min(lo + kWheelStep, end);
    hi = std::min(hi + kWheelStep, end);
  }
  SetTimeWindow(chart, lo, hi);
}

void Chart1UndoZoom(Chart& chart) {
  SetTimeWindow(chart, 0.0, chart.store().sampleCount());
}

}  // namespace kalven6
