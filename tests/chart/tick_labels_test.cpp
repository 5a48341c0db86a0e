#include "chart/tick_labels.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

class TickLabelsTest : public ::testing::Test {
 protected:
  // Live frames: two samples per frame share the frame's receive time.
  void LiveFrames(int frames, int32_t firstMs, int32_t periodMs = 125) {
    for (int f = 0; f < frames; ++f)
      for (int s = 0; s < 2; ++s)
        chart.store().AppendSample(SampleValues{}, firstMs + f * periodMs);
  }
  SampleCount count;
  Chart chart{count};
};

TEST_F(TickLabelsTest, TicksBeyondTheNewestSampleShowTheTimeItsPositionWillHave) {
  LiveFrames(6, 1000, 130);  // samples 0..11, the newest frame received at 1650 ms
  const struct {
    int64_t x;
    const char* text;
  } cases[] = {
      {0, "00:00:01.000"},
      {5, "00:00:01.260"},
      {11, "00:00:01.650"},
      {12, "00:00:01.775"},  // the next frame, 125 ms on
      {13, "00:00:01.775"},
      {14, "00:00:01.900"},
      {11 + 2 * 480, "00:01:01.650"},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BottomTickText(chart, c.x), c.text) << c.x;
}

TEST_F(TickLabelsTest, ProjectedTimesWrapAtMidnight) {
  LiveFrames(1, 86'399'900);
  EXPECT_EQ(BottomTickText(chart, 2), "00:00:00.025");
}

TEST_F(TickLabelsTest, PointsWithoutLabelsShowNothingNextToTimes) {
  chart.store().editSeries(PosSeries16).append(5.0);  // a point appended without a label
  LiveFrames(2, 2000);
  EXPECT_EQ(BottomTickText(chart, 0), "");
  EXPECT_EQ(BottomTickText(chart, 1), "00:00:02.000");
}

TEST_F(TickLabelsTest, SimulatorNumbersGoOnAsNumbersAndNoLabelsGiveSampleNumbers) {
  EXPECT_EQ(BottomTickText(chart, 7), "7");
  for (int i = 0; i < 10; ++i)
    chart.store().editSeries(PosSeries1).append(0.0, LabelKind::Number, 50 + i);
  EXPECT_EQ(BottomTickText(chart, 3), "53");
  EXPECT_EQ(BottomTickText(chart, 20), "70");
  chart.view().setVisible(PosSeries1, false);
  EXPECT_EQ(BottomTickText(chart, 20), "20");
}

}  // namespace
}  // namespace kalven6
