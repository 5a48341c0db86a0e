// The stacked view's panes: which series each draws and how its left axis fits the window.
#include "chart/stacked_panes.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace kalven6 {
namespace {

using testing::KnownValue;

class StackedPanesTest : public testing::ChartFixture {};

// The axis a pane gets for data spanning [lo, hi].
AxisRange Fitted(double lo, double hi) {
  const double margin = (hi - lo) * kPaneMarginShare;
  return {lo - margin, hi + margin};
}

constexpr int kAcceleration = PaneOf(PosSeries2);
constexpr int kMovement = PaneOf(PosSeries15);

TEST(StackedPaneTable, EverySeriesIsInExactlyOnePane) {
  uint32_t seen = 0;
  for (const PaneDef& pane : kPaneTable) {
    EXPECT_EQ(seen & pane.members, 0u) << pane.title;
    seen |= pane.members;
  }
  EXPECT_EQ(seen, (1u << kSeriesCount) - 1);
}

TEST_F(StackedPanesTest, AxisFitsTheVisibleSeriesInTheWindowOnly) {
  Fill(5000);
  chart.view().setBottom({1000, 2000});
  // Acceleration is S2-S4 and S6-S8: positions 3-5 and 7-9; one point beyond each edge is drawn.
  std::optional<PaneView> pane = StackedPane(chart, kAcceleration);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->left, Fitted(KnownValue(PosSeries2, 999), KnownValue(PosSeries8, 2001)));
  for (int p = 0; p < kSeriesCount; ++p)
    EXPECT_EQ(pane->shown[p], (kPaneTable[kAcceleration].members >> p & 1u) != 0) << p;

  // Hiding the highest series refits to the next; hiding the lowest raises the bottom.
  chart.view().setVisible(PosSeries8, false);
  chart.view().setVisible(PosSeries2, false);
  pane = StackedPane(chart, kAcceleration);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->left, Fitted(KnownValue(PosSeries3, 999), KnownValue(PosSeries7, 2001)));
  EXPECT_FALSE(pane->shown[PosSeries8]);

  // Other panes keep their own fit.
  const std::optional<PaneView> movement = StackedPane(chart, kMovement);
  ASSERT_TRUE(movement);
  EXPECT_EQ(movement->left, Fitted(KnownValue(PosSeries15, 999), KnownValue(PosSeries15, 2001)));
}

// The REM indicator is fitted alone, not squashed under the high-passed proximity's span.
TEST_F(StackedPanesTest, RemHasAPaneOfItsOwn) {
  Fill(100);
  chart.view().setBottom({0, 100});
  const int rem = PaneOf(PosSeries12);
  EXPECT_NE(rem, PaneOf(PosSeries10));
  EXPECT_NE(rem, PaneOf(PosSeries11));
  const std::optional<PaneView> pane = StackedPane(chart, rem);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->left, Fitted(KnownValue(PosSeries12, 0), KnownValue(PosSeries12, 99)));
}

TEST_F(StackedPanesTest, PaneWithNoVisibleSeriesFolds) {
  Fill(100);
  for (int p = 0; p < kSeriesCount; ++p)
    if (kPaneTable[kAcceleration].members >> p & 1u) chart.view().setVisible(p, false);
  EXPECT_FALSE(StackedPane(chart, kAcceleration));
  EXPECT_TRUE(StackedPane(chart, 0));
}

TEST_F(StackedPanesTest, FlatOrMissingDataKeepsAUsableAxis) {
  chart.view().setBottom({0, 100});
  std::optional<PaneView> pane = StackedPane(chart, kMovement);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->left, chart.view().left());  // nothing in the window yet

  for (int k = 0; k < 50; ++k) chart.store().editSeries(PosSeries15).append(1.0);
  pane = StackedPane(chart, kMovement);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->left, (AxisRange{1.0 - kFlatHalfSpan, 1.0 + kFlatHalfSpan}));

  chart.view().setBottom({200, 300});  // past the data: the view's own axis again
  EXPECT_EQ(StackedPane(chart, kMovement)->left, chart.view().left());
}

TEST_F(StackedPanesTest, WholeChartIsTheViewsOwnAxisAndVisibility) {
  chart.view().setLeft({5, 50});
  chart.view().setVisible(PosSeries1, false);
  const PaneView whole = WholeChart(chart);
  EXPECT_EQ(whole.left, (AxisRange{5, 50}));
  EXPECT_EQ(whole.shown, chart.view().visibility());
  EXPECT_TRUE(whole.timeTexts);
}

}  // namespace
}  // namespace kalven6
