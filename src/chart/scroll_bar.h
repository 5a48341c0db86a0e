// `ChartScrollBar1` as a view of the window: outside paging it shows the window's place in the
// whole data (position = window start, page = window width); while paging it has one position per
// page. It is derived from the chart whenever shown, so it is always in step with the window.
#pragma once

#include <cstdint>

#include "chart/chart.h"

namespace kalven6 {

struct ScrollBarView {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t pageStep = 1;
  int32_t value = 0;
  bool operator==(const ScrollBarView&) const = default;
};

inline constexpr int32_t kScrollSmallChange = 300;

ScrollBarView ScrollBarFor(const Chart& chart);

// The operator moved the scroll bar: the window moves without changing its width, or the page
// changes.
void ScrollTo(Chart& chart, int32_t value);

}  // namespace kalven6
