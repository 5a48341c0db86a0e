/*
 * Checks the playback that slides the chart's bottom window over recorded samples, one
 * PlaybackStep per tick. TogglePlayback starts a run and detaches the cursor from the mouse; a
 * step then moves the window, puts the cursor in its middle and hands the acceleration there to
 * the orientation sink. A step that finds the window's end already past the data moves nothing and
 * ends the run.
 */
#include "chart/playback.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/time_window.h"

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
  // The stored series are offset by 32768, which is taken off again here; the arrow gets y from
  // Series4 negated and z from Series3.
  EXPECT_EQ(arrow.x, testing::KnownValue(PosSeries2, 242) - 32768);
  EXPECT_EQ(arrow.y, -(testing::KnownValue(PosSeries4, 242) - 32768));
  EXPECT_EQ(arrow.z, testing::KnownValue(PosSeries3, 242) - 32768);

  int ticks = 1;
  while (!PlaybackStep(chart).stopped) ++ticks;
  // The end after n steps is 480 + 2n: 260 steps reach 1000, which is not yet past the data, so
  // step 261 still runs. The call that reports the stop is not counted.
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
  // The window moves before the missing point is noticed, so the error comes with the new range,
  // and the run goes on.
  const PlaybackStepResult r = PlaybackStep(chart);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{2, 482}));
  EXPECT_EQ(arrow.calls, 0);
  EXPECT_TRUE(chart.view().playing());
}

TEST_F(PlaybackTest, EverySpeedStepsItsMultipleInEveryWindowAndEndsAtTheData) {
  constexpr int kSamples = 40000;
  Fill(kSamples);
  chart.setOrientationSink(&arrow);
  // "15c.", "10м." and "30м.": windows of 240, 9600 and 28800 samples.
  for (const int window : {0, 6, 8}) {
    for (const int32_t speed : kPlaybackSpeeds) {
      SCOPED_TRACE(::testing::Message() << "window " << window << ", speed " << speed);
      ApplyTimeWindow(chart, window);
      const int32_t w = chart.view().windowPoints();
      chart.view().setBottom({0, double(w)});
      chart.view().setPlaybackSpeed(speed);
      // This toggle starts a run only because the previous one ended itself; a run still playing
      // here would be stopped instead.
      TogglePlayback(chart);

      ASSERT_FALSE(PlaybackStep(chart).stopped);
      const double step = 2.0 * speed;
      EXPECT_EQ(chart.view().bottom(), (AxisRange{step, w + step}));
      const int64_t x = int64_t(step) + w / 2;
      EXPECT_EQ(chart.view().cursor().XValue, double(x));
      EXPECT_EQ(arrow.x, testing::KnownValue(PosSeries2, x) - 32768);
      EXPECT_EQ(arrow.y, -(testing::KnownValue(PosSeries4, x) - 32768));

      int ticks = 1;
      while (!PlaybackStep(chart).stopped) ++ticks;
      // Whole steps up to the end of the data (the last one shortened), then one of 2 as at 1x.
      const int64_t toEnd = kSamples - w;
      // For a step of 240 and a 240-sample window 39760 samples remain: 166 steps, rounded up,
      // plus the final one make 167.
      EXPECT_EQ(ticks, (toEnd + int64_t(step) - 1) / int64_t(step) + 1);
      EXPECT_EQ(chart.view().bottom().max, kSamples + 2);
      EXPECT_FALSE(chart.view().playing());
    }
  }
}

}  // namespace
}  // namespace kalven6
