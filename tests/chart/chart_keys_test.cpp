/*
 * Runs chart commands on a chart whose window, cross cursor and sample count are set by hand, and
 * checks where the window ends up. The first test stores no points, so the limit at the end of the
 * data comes from GlobalDataLen alone. Later tests chain commands, because zooms build up a
 * history, paging turns window steps into page steps, and a pause outlasts the command that set
 * it.
 */
#include "chart/chart_keys.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/paging.h"

namespace kalven6 {
namespace {

// Each command from a 960-sample window at [4800, 5760) of 9600 samples, the cross cursor at 5000.
TEST(ChartKeys, EachCommandMovesTheWindow) {
  // Epoch commands step 480 samples, window commands the window's width. Zooming halves or doubles
  // the width and keeps the cursor at the same fraction of it: 5000 lies 200 into 960 samples, so
  // 100 into 480, which gives 4900. With the cursor outside, the window's middle serves instead. A
  // move past either end is shortened so that the width stays: 100 - 480 becomes 0, and 8500 + 480
  // becomes 9600 - 960 = 8640.
  const struct {
    const char* name;
    AxisRange from;
    ChartCommand command;
    AxisRange to;
  } cases[] = {
      {"epoch back", {4800, 5760}, ChartCommand::EpochBack, {4320, 5280}},
      {"epoch forward", {4800, 5760}, ChartCommand::EpochForward, {5280, 6240}},
      {"window back", {4800, 5760}, ChartCommand::WindowBack, {3840, 4800}},
      {"window forward", {4800, 5760}, ChartCommand::WindowForward, {5760, 6720}},
      {"start", {4800, 5760}, ChartCommand::ToStart, {0, 960}},
      {"end", {4800, 5760}, ChartCommand::ToEnd, {8640, 9600}},
      {"zoom in about the cursor", {4800, 5760}, ChartCommand::ZoomIn, {4900, 5380}},
      {"zoom out about the cursor", {4800, 5760}, ChartCommand::ZoomOut, {4600, 6520}},
      {"zoom out stops at the start", {0, 960}, ChartCommand::ZoomOut, {0, 1920}},
      {"zoom about the middle, cursor outside", {0, 960}, ChartCommand::ZoomIn, {240, 720}},
      {"leave a zoom without one: all data", {4800, 5760}, ChartCommand::LeaveZoom, {0, 9600}},
      {"epoch back stops at the start", {100, 1060}, ChartCommand::EpochBack, {0, 960}},
      {"epoch forward stops at the end", {8500, 9460}, ChartCommand::EpochForward, {8640, 9600}},
      {"a window past the end stays", {9000, 9960}, ChartCommand::EpochForward, {9000, 9960}},
      {"window forward stops at the end", {8000, 8960}, ChartCommand::WindowForward, {8640, 9600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new chart, since zoom history left by one row would change what LeaveZoom
    // does in another.
    SampleCount count;
    Chart chart(count);
    count.GlobalDataLen = 9600;
    chart.view().setBottom(c.from);
    chart.view().moveCursor(5000, 0);
    RunChartCommand(chart, c.command);
    EXPECT_EQ(chart.view().bottom(), c.to);
  }
}

TEST(ChartKeys, ZoomsAreLeftInTurnAndPagingStepsPages) {
  SampleCount count;
  Chart chart(count);
  count.GlobalDataLen = 9600;
  chart.view().setBottom({4800, 5760});
  chart.view().moveCursor(5000, 0);
  RunChartCommand(chart, ChartCommand::ZoomIn);
  RunChartCommand(chart, ChartCommand::ZoomIn);
  // The cursor is 100 into the 480 samples from 4900, hence 50 into the next 240.
  EXPECT_EQ(chart.view().bottom(), (AxisRange{4950, 5190}));
  RunChartCommand(chart, ChartCommand::LeaveZoom);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{4900, 5380}));
  RunChartCommand(chart, ChartCommand::LeaveZoom);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{4800, 5760}));

  for (int i = 0; i < 9600; ++i) chart.store().editSeries(PosSeries16).append(i);
  chart.view().setWindowPoints(960);
  SetPaging(chart, true);
  // Pages count from 1: the window starts at 4800, after five pages of 960.
  ASSERT_EQ(chart.view().paging().page, 6);
  RunChartCommand(chart, ChartCommand::WindowForward);
  EXPECT_EQ(chart.view().paging().page, 7);
  RunChartCommand(chart, ChartCommand::ToEnd);
  EXPECT_EQ(chart.view().paging().page, 10);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{8640, 9600}));
}

// Space: live samples keep arriving while the window stays; resumed, it follows again.
TEST(ChartKeys, PausedFollowingKeepsTheWindowWhileSamplesArrive) {
  SampleCount count;
  Chart chart(count);
  chart.view().setBottom({1000, 1480});
  RunChartCommand(chart, ChartCommand::PauseFollowing);
  EXPECT_TRUE(chart.view().followPaused());
  chart.store().FollowNewest(5000);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{1000, 1480}));
  RunChartCommand(chart, ChartCommand::PauseFollowing);
  chart.store().FollowNewest(5000);
  // Following puts the newest sample at three quarters of the 480-sample window, with 120 samples
  // of room after it.
  EXPECT_EQ(chart.view().bottom(), (AxisRange{5000 - 360, 5000 + 120}));
}

// While samples stream in, a key that moves the window off the newest sample holds it there; End
// brings it back to following.
TEST(ChartKeys, MovingAwayWhileStreamingHoldsTheWindowAndEndFollowsAgain) {
  SampleCount count;
  Chart chart(count);
  const auto stream = [&](int n) {
    SampleValues v{};
    for (int k = 0; k < n; ++k) {
      chart.store().AppendSample(v, 0);
      // The count is raised before the call, so the window follows a total that already includes
      // the new sample.
      chart.store().FollowNewest(++count.GlobalDataLen);
    }
  };
  // Following: the window holds the newest sample.
  const auto showsNewest = [&] {
    return chart.view().bottom().min < count.GlobalDataLen &&
           chart.view().bottom().max >= count.GlobalDataLen;
  };
  stream(2000);
  ASSERT_TRUE(chart.store().segmentOpen());
  ASSERT_TRUE(showsNewest());
  // Moving away sets the pause by itself, without PauseFollowing.
  RunChartCommand(chart, ChartCommand::EpochBack);
  EXPECT_TRUE(chart.view().followPaused());
  const AxisRange held = chart.view().bottom();
  stream(100);
  EXPECT_EQ(chart.view().bottom(), held);
  RunChartCommand(chart, ChartCommand::ToEnd);
  EXPECT_FALSE(chart.view().followPaused());
  stream(1000);
  EXPECT_TRUE(showsNewest());
}

TEST(ChartKeys, MeasuringCursorsAtTheCrossCursorsSample) {
  SampleCount count;
  Chart chart(count);
  chart.view().moveCursor(120.9, 3);
  RunChartCommand(chart, ChartCommand::PlaceA);
  chart.view().moveCursor(-4, 3);
  RunChartCommand(chart, ChartCommand::PlaceB);
  // 120.9 is cut to 120, and -4 is held at 0. The chart has no samples, so placing these cursors
  // does not depend on stored points.
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::A), 120);
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::B), 0);
  RunChartCommand(chart, ChartCommand::ClearAB);
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::A), std::nullopt);
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::B), std::nullopt);
}

}  // namespace
}  // namespace kalven6
