/*
 * Checks how the chart's bottom axis is cut into pages of one window length, and how the page
 * buttons, page count and scroll bar follow from that. The tests fill the store, set the window
 * through the view where a case needs it, switch paging on and read the axis range back from the
 * view. SetPaging works from the window's start and length, so both have to be set before it is
 * called.
 */
#include "chart/paging.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/scroll_bar.h"
#include "chart/time_window.h"

namespace kalven6 {
namespace {

struct PagingCase {
  int points;
  int32_t windowPoints;
  double windowStart;
  int32_t page;
  int32_t pages;
  AxisRange shown;
  AxisRange afterOff;
};

// GetParam() is valid only in the TEST_P; the TEST_F tests share the fixture without a parameter.
class PagingTest : public testing::ChartFixture,
                   public ::testing::WithParamInterface<PagingCase> {};

// The page is floor(start / length) + 1, held to the page count: start 1000 with 480 points gives
// page 3, [960, 1440], and start 5000 over 960 points is held to page 2. The last page keeps its
// full length, so 1999.5 shows up to 2400.
TEST_P(PagingTest, OnShowsThePageOfTheWindowStartAndOffKeepsIt) {
  const PagingCase c = GetParam();
  Fill(c.points);
  chart.view().setWindowPoints(c.windowPoints);
  chart.view().setBottom({c.windowStart, c.windowStart + 480});
  SetPaging(chart, true);
  EXPECT_EQ(chart.view().paging().page, c.page);
  EXPECT_EQ(PageCount(chart), c.pages);
  EXPECT_EQ(chart.view().bottom(), c.shown);
  EXPECT_EQ(PageLabel(chart), "Page " + std::to_string(c.page) + " of " + std::to_string(c.pages));
  SetPaging(chart, false);
  EXPECT_EQ(chart.view().bottom(), c.afterOff);
  EXPECT_EQ(chart.view().paging().pointsPerPage, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PagingTest,
    ::testing::Values(PagingCase{2000, 480, 1000, 3, 5, {960, 1440}, {960, 1440}},
                      PagingCase{2000, 480, 0, 1, 5, {0, 480}, {0, 480}},
                      PagingCase{2000, 480, 1999.5, 5, 5, {1920, 2400}, {1920, 2400}},
                      PagingCase{960, 480, 5000, 2, 2, {480, 960}, {480, 960}},  // clamped
                      PagingCase{0, 480, 0, 1, 1, {0, 480}, {0, 480}},
                      // "Мах." on an empty chart left no window length: one page of all data.
                      PagingCase{0, 0, 0, 1, 1, {0, 0}, {0, 0}},
                      PagingCase{700, 0, 300, 1, 1, {0, 700}, {0, 700}}));

TEST_F(PagingTest, NavigatorStepsAndClamps) {
  Fill(2000);
  SetPaging(chart, true);
  struct Step {
    PageButton button;
    int32_t page;
  };
  for (const Step& s :
       {Step{PageButton::Previous, 1}, Step{PageButton::Next, 2}, Step{PageButton::Last, 5},
        Step{PageButton::Next, 5}, Step{PageButton::First, 1}}) {
    NavigatePage(chart, s.button);
    EXPECT_EQ(chart.view().paging().page, s.page);
    EXPECT_EQ(chart.view().bottom(), (AxisRange{(s.page - 1) * 480.0, s.page * 480.0}));
  }
}

TEST_F(PagingTest, PageCountFollowsTheLongestVisibleSeries) {
  Fill(1000);
  chart.store().editSeries(PosSeries14).append(1.0);
  SetPaging(chart, true);
  EXPECT_EQ(PageCount(chart), 3);  // 1001 points
  for (int p = 0; p < kSeriesCount; ++p) chart.view().setVisible(p, false);
  EXPECT_EQ(PageCount(chart), 1);
}

TEST_F(PagingTest, ScrollBarShowsTheWindowOrThePage) {
  Fill(2000);
  chart.view().setBottom({1000, 1480});
  // The range ends at 2000 - 480 = 1520, the last start that still shows a full window.
  EXPECT_EQ(ScrollBarFor(chart), (ScrollBarView{0, 1520, 480, 1000}));
  ScrollTo(chart, 200);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{200, 680}));
  SetPaging(chart, true);
  EXPECT_EQ(ScrollBarFor(chart), (ScrollBarView{1, 5, 1, 1}));
  // With paging on the position is a page number: page 4 starts at 3 * 480 = 1440.
  ScrollTo(chart, 4);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{1440, 1920}));
}

}  // namespace
}  // namespace kalven6
