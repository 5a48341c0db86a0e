/*
 * Translates between the chart's window or page and the integer positions of a scroll bar.
 * ScrollBarFor() derives range and position from the chart, and ScrollTo() applies a position back
 * to it.
 */
#include "chart/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "chart/paging.h"
#include "chart/time_window.h"

namespace kalven6 {

ScrollBarView ScrollBarFor(const Chart& chart) {
  if (chart.view().paging().on) return {1, PageCount(chart), 1, chart.view().paging().page};
  const double width = chart.view().bottom().max - chart.view().bottom().min;
  // A window reaching past the data extends the range. With 5000 samples and a window of 1000 to
  // 1500, maximum is 4500.
  const double end = std::max(double(chart.store().sampleCount()), chart.view().bottom().max);
  ScrollBarView v;
  v.pageStep = std::max(1, int32_t(width));
  v.value = int32_t(chart.view().bottom().min);
  v.minimum = std::min(0, v.value);
  v.maximum = std::max(v.value, int32_t(std::ceil(end - width)));
  return v;
}

void ScrollTo(Chart& chart, int32_t value) {
  if (chart.view().paging().on) {
    SetPage(chart, value);
    return;
  }
  const double width = chart.view().bottom().max - chart.view().bottom().min;
  SetTimeWindow(chart, value, value + width);
}

}  // namespace kalven6
