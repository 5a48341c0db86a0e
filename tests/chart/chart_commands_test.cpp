/*
 * Runs the commands that clear series or recompute series 8 on a chart of known samples, then
 * compares counts and values. Fill gives each series the same number of points and raises
 * GlobalDataLen, which the chart shares, so a command's effect on the count shows in state. Sample
 * k at position p holds p * 1000 + k, so expected results can be worked out directly.
 */
#include "chart/chart_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_fixture.h"

namespace kalven6 {
namespace {

class ChartCommandsTest : public testing::ChartFixture {};

TEST_F(ChartCommandsTest, ClearEmptiesLogsCountAndAllButThreeSeries) {
  Fill(10);
  StationLogs logs;
  logs.in.add("in");
  logs.status.add("status");
  logs.out.add("out");
  ClearChart(chart, logs);
  EXPECT_EQ(logs.in.size() + logs.status.size() + logs.out.size(), 0u);
  EXPECT_EQ(state.GlobalDataLen, 0);
  // Three series keep their 10 points although GlobalDataLen is 0, so after this command a series
  // can hold more points than the sample count.
  for (int p = 0; p < kSeriesCount; ++p) {
    const bool kept = p == PosSeries13 || p == PosSeries15 || p == PosSeries16;
    EXPECT_EQ(chart.store().series(p).count(), kept ? 10u : 0u) << kSeriesTable[p].name;
  }
}

TEST_F(ChartCommandsTest, Button8EmptiesSeries8Only) {
  Fill(3);
  ClearSeries8(chart);
  EXPECT_EQ(chart.store().series(PosSeries8).count(), 0u);
  EXPECT_EQ(chart.store().series(PosSeries7).count(), 3u);
}

struct Button25Case {
  std::vector<int> hidden;
  int shown;                 // Label13
  std::vector<int> emptied;  // positions emptied
};

class Button25Test : public testing::ChartFixture,
                     public ::testing::WithParamInterface<Button25Case> {};

// Hiding decides how many series are emptied, not which: with 0, 1 and 2 hidden, 13 are visible,
// so positions 0 to 12 lose their points, the hidden ones included.
TEST_P(Button25Test, EmptiesFromPositionZeroByVisibleCount) {
  const Button25Case c = GetParam();
  Fill(4);
  for (int p : c.hidden) chart.view().setVisible(p, false);
  EXPECT_EQ(ClearFromStart(chart), c.shown);
  for (int p = 0; p < kSeriesCount; ++p) {
    const bool emptied = std::find(c.emptied.begin(), c.emptied.end(), p) != c.emptied.end();
    EXPECT_EQ(chart.store().series(p).count(), emptied ? 0u : 4u) << "position " << p;
  }
  EXPECT_EQ(state.GlobalDataLen, 4);
}

std::vector<int> Range(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, Button25Test,
                         ::testing::Values(Button25Case{{}, 16, Range(16)},
                                           Button25Case{Range(15), 1, {0}},
                                           Button25Case{{0, 1, 2}, 13, Range(13)},
                                           Button25Case{Range(16), 0, {}}));

// Series 8 becomes s16 / (1 - s11 * factor / 10000) + offset; at factor 0 the divisor is 1, which
// leaves s16 + 7.
TEST_F(ChartCommandsTest, RedrawAppliesFactorAndOffset) {
  Fill(5);
  chart.view().setRedrawFactor(0);
  chart.view().setRedrawOffset(7);
  RedrawResult r = Redraw(chart);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.k, 0.0);
  EXPECT_EQ(r.c, 7.0);
  // Fill already put 5 points here, so a count of 5 shows them replaced, not appended to.
  ASSERT_EQ(chart.store().series(PosSeries8).count(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(chart.store().series(PosSeries8).y(i), testing::KnownValue(PosSeries16, i) + 7);

  chart.view().setRedrawFactor(5);  // k = 0.0005
  r = Redraw(chart);
  const double s11 = testing::KnownValue(PosSeries11, 2);
  EXPECT_DOUBLE_EQ(chart.store().series(PosSeries8).y(2),
                   testing::KnownValue(PosSeries16, 2) / (1 - s11 * 0.0005) + 7);
}

TEST_F(ChartCommandsTest, RedrawStopsWhereSeries11EndsAndKeepsWhatItWrote) {
  Fill(6);
  // Samples 0 and 1 have a divisor and sample 2 has none, so the error names index 2 and two
  // points remain.
  chart.store().editSeries(PosSeries11).clear();
  chart.store().editSeries(PosSeries11).append(1.0);
  chart.store().editSeries(PosSeries11).append(2.0);
  const RedrawResult r = Redraw(chart);
  ASSERT_TRUE(r.error);
  EXPECT_NE(r.error->find("2"), std::string::npos);
  EXPECT_EQ(chart.store().series(PosSeries8).count(), 2u);
}

TEST_F(ChartCommandsTest, RedrawStopsAtAZeroDivisorAndKeepsWhatItWrote) {
  Fill(6);
  chart.store().editSeries(PosSeries11).setY(3, 10000);
  chart.view().setRedrawFactor(1);  // 1 - 10000 * 0.0001 = 0
  const RedrawResult r = Redraw(chart);
  ASSERT_TRUE(r.error);
  ASSERT_EQ(chart.store().series(PosSeries8).count(), 3u);
  // A quotient stored for sample 3 would be infinite and show up as the maximum.
  EXPECT_TRUE(std::isfinite(chart.store().series(PosSeries8).range(0, 3).hi));
}

}  // namespace
}  // namespace kalven6
