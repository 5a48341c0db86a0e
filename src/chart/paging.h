// Paging: the data cut into pages of `WindowPoints` samples, stepped through with the page
// navigator. With `WindowPoints` = 0 (after "Мах." on an empty chart) there is one page holding
// all data.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart.h"

namespace kalven6 {

// `N5` "разбить на страницы": switches paging on or off.
void SetPaging(Chart& chart, bool on);

// Pages of the longest visible series, rounded up; 1 without paging, without visible series or
// without data.
int32_t PageCount(const Chart& chart);

// Sample range of a page.
AxisRange PageWindow(const Chart& chart, int32_t page);

// Shows a page, clamped to 1 .. PageCount.
void SetPage(Chart& chart, int32_t page);

// `ChartPageNavigator1` buttons.
enum class PageButton { First, Previous, Next, Last };
void NavigatePage(Chart& chart, PageButton button);

// `Label33`: "Page c of n".
std::string PageLabel(const Chart& chart);

}  // namespace kalven6
