/*
 * Cuts the longest visible series into pages and moves the bottom axis from one to another. The
 * page size lives in the view's paging state, where 0 means a single page with all the data;
 * SetPaging sets it, and the other functions read it from there. Page numbers start at 1.
 */
#include "chart/paging.h"

#include <algorithm>

#include "chart/time_window.h"

namespace kalven6 {

int32_t PageCount(const Chart& chart) {
  const int64_t perPage = chart.view().paging().pointsPerPage;
  const int64_t longest = int64_t(chart.longestVisibleCount());
  if (perPage <= 0 || longest == 0) return 1;
  // Rounds up: 250 samples at 100 a page give 349 / 100 = 3 pages.
  return int32_t((longest + perPage - 1) / perPage);
}

AxisRange PageWindow(const Chart& chart, int32_t page) {
  const int64_t perPage = chart.view().paging().pointsPerPage;
  if (perPage <= 0) return {0.0, double(chart.longestVisibleCount())};
  return {double((page - 1) * perPage), double(page * perPage)};
}

void SetPage(Chart& chart, int32_t page) {
  chart.view().setPage(std::clamp(page, 1, PageCount(chart)));
  // The page is read back from the view, after clamping.
  chart.view().setBottom(PageWindow(chart, chart.view().paging().page));
}

void NavigatePage(Chart& chart, PageButton button) {
  switch (button) {
    case PageButton::First:
      SetPage(chart, 1);
      break;
    case PageButton::Previous:
      SetPage(chart, chart.view().paging().page - 1);
      break;
    case PageButton::Next:
      SetPage(chart, chart.view().paging().page + 1);
      break;
    case PageButton::Last:
      SetPage(chart, PageCount(chart));
      break;
  }
}

void SetPaging(Chart& chart, bool on) {
  PagingState paging = chart.view().paging();
  const int32_t w = chart.view().windowPoints();
  if (on == paging.on) return;
  if (on) {
    paging.on = true;
    paging.SavedWindowStart = int32_t(chart.view().bottom().min);
    paging.pointsPerPage = w;
    chart.view().setPaging(paging);
    // The view must hold the new page size before SetPage, which counts pages from it. A window of
    // 100 starting at 250 gives (250 - 50) / 100 + 1 = page 3, samples 200 to 300.
    const int32_t start = paging.SavedWindowStart;
    SetPage(chart, w > 0 ? (start - start % w) / w + 1 : 1);
  } else {
    paging.on = false;
    // Taken while the view still has its page size; with 0 it would be the whole recording.
    const AxisRange shown = PageWindow(chart, paging.page);
    paging.pointsPerPage = 0;
    chart.view().setPaging(paging);
    SetTimeWindow(chart, shown.min, shown.max);
  }
}

std::string PageLabel(const Chart& chart) {
  return "Page " + std::to_string(chart.view().paging().page) + " of " +
         std::to_string(PageCount(chart));
}

}  // namespace kalven6
