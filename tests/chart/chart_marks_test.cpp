/*
 * Checks which sample a mark at the cross cursor gets, and how the window moves to show a given
 * sample, with and without paging.
 */
#include "chart/chart_marks.h"

#include <cmath>

#include "chart/chart_fixture.h"
#include "chart/paging.h"
#include "chart/time_window.h"

namespace kalven6::testing {
namespace {

class ChartMarksTest : public ChartFixture {};

// A mark goes to the sample under the cursor, held within the points there are.
TEST_F(ChartMarksTest, AMarkAtTheCursorLandsOnASampleOfTheRecording) {
  chart.view().moveCursor(3.0, 0.0);
  EXPECT_EQ(MarkSampleAtCursor(chart), std::nullopt) << "an empty chart has no sample to mark";
  Fill(100);
  // The nearest sample counts, so 41.4 and 41.6 go to different ones; NaN has none.
  const struct {
    double x;
    std::optional<int64_t> sample;
  } cases[] = {{41.4, 41}, {41.6, 42}, {-7.0, 0}, {250.0, 99}, {std::nan(""), std::nullopt}};
  for (const auto& c : cases) {
    chart.view().moveCursor(c.x, 0.0);
    EXPECT_EQ(MarkSampleAtCursor(chart), c.sample) << c.x;
  }
}

TEST_F(ChartMarksTest, GoingToAMarkCentresItOrShowsItsPage) {
  Fill(2000);
  chart.view().setBottom({0.0, 480.0});
  CentreWindowOn(chart, 1500);
  // Half of the 480 samples on each side of 1500.
  EXPECT_EQ(chart.view().bottom(), (AxisRange{1260.0, 1740.0}));
  SetPaging(chart, true);
  CentreWindowOn(chart, 1000);
  // 1000 / 480 is 2.08, so the third page, from 960.
  EXPECT_EQ(chart.view().paging().page, 3);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{960.0, 1440.0}));
}

}  // namespace
}  // namespace kalven6::testing
