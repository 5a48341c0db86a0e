#include "chart/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "chart/paging.h"
#include "chart/time_window.h"

namespace kalven6 {

ScrollBarView ScrollBarFor(const Chart& chart) {
  if (chart.paging.on) return {1, PageCount(chart), 1, chart.paging.page};
  const double width = chart.bottom.max - chart.bottom.min;
  const double end = std::max(double(chart.state().GlobalDataLen), chart.bottom.max);
  ScrollBarView v;
  v.pageStep = std::max(1, int32_t(width));
  v.value = int32_t(chart.bottom.min);
  v.minimum = std::min(0, v.value);
  v.maximum = std::max(v.value, int32_t(std::ceil(end - width)));
  return v;
}

void ScrollTo(Chart& chart, int32_t value) {
  if (chart.paging.on) {
    SetPage(chart, value);
    return;
  }
  const double width = chart.bottom.max - chart.bottom.min;
  SetTimeWindow(chart, value, value + width);
}

}  // namespace kalven6
