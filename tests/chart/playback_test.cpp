#include "chart/playback.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"

namespace kalven6 {
namespace {

class PlaybackTest : public testing::ChartFixture {};

TEST_F(PlaybackTest, SlidesTwoSamplesPerTickAndStopsPastTheData) {
  Fill(1000);
  chart.setOrientationSink(&arrow);
  chart.view().setBottom({0, 480});
  TogglePlayback(chart);
  EXPECT_TRUE(chart.view().playing());
  EXPECT_FALSE(chart.view().cursor().followsMouse);
  EXPECT_STREQ(PlaybackCaption(chart), "Stop");

  PlaybackStepResult r = PlaybackStep(chart);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{2, 482}));
  EXPECT_EQ(chart.view().cursor().XValue, 242);
  EXPECT_EQ(chart.view().cursor().YValue, 70000);
  EXPECT_EQ(arrow.x, testing::KnownValue(PosSeries2, 242) - 32768);
  EXPECT_EQ(arrow.y, -(testing::KnownValue(PosSeries4, 242) - 32768));
  EXPECT_EQ(arrow.z, testing::KnownValue(PosSeries3, 242) - 32768);

  int ticks = 1;
  while (!PlaybackStep(chart).stopped) ++ticks;
  EXPECT_EQ(ticks, 261);  // the last step reached [522, 1002]
  EXPECT_EQ(chart.view().bottom(), (AxisRange{522, 1002}));
  EXPECT_FALSE(chart.view().playing());
  EXPECT_TRUE(chart.view().cursor().followsMouse);
  EXPECT_STREQ(PlaybackCaption(chart), "Play");
}

TEST_F(PlaybackTest, StopsAtOnceWhenTheWindowIsBeyondTheData) {
  Fill(100);
  chart.view().setBottom({0, 480});
  TogglePlayback(chart);
  EXPECT_TRUE(PlaybackStep(chart).stopped);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{0, 480}));
  EXPECT_FALSE(chart.view().playing());
}

TEST_F(PlaybackTest, AShortSeriesEndsTheStepWithAnErrorAfterTheMove) {
  Fill(1000);
  chart.setOrientationSink(&arrow);
  chart.store().editSeries(PosSeries4).clear();
  chart.view().setBottom({0, 480});
  TogglePlayback(chart);
  const PlaybackStepResult r = PlaybackStep(chart);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{2, 482}));
  EXPECT_EQ(arrow.calls, 0);
  EXPECT_TRUE(chart.view().playing());
}

}  // namespace
}  // namespace kalven6
