#include "signal/recording_clock.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

TEST(RecordingClock, CountsFramesFromTheStartAndGoesOnAfterTheChartIsCleared) {
  StationState state;
  state.GlobalDataLen = 100;
  const RecordingClock clock(state);
  // (GlobalDataLen when the label is taken, expected time of day in ms)
  struct Reading {
    int32_t samples;
    int32_t ms;
  };
  for (const Reading& r : {Reading{100, 0}, Reading{102, 125}, Reading{110, 625},
                           Reading{0, 625},  // "CLEAR" during the replay
                           Reading{2, 750}, Reading{4, 875}}) {
    state.GlobalDataLen = r.samples;
    EXPECT_EQ(clock.timeOfDayMs(), r.ms) << "at " << r.samples << " samples";
  }
}

}  // namespace
}  // namespace kalven6
