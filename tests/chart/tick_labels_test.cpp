#include "chart/tick_labels.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"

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

// A chart that knows its dates: ticks on round clock steps, whichever series are shown, the date
// where a day begins, milliseconds only for ticks under a second apart.
struct ClockTickCase {
  const char* name;
  testing::LiveNight night;
  AxisRange window;
  double minSamplesApart;
  std::vector<std::pair<double, std::string>> ticks;  // some of the ticks, in order
  size_t count;
};

TEST(ClockTicksTest, TicksFallOnRoundClockStepsWithTheDateWhereADayBegins) {
  using testing::kDec16At235940Utc;
  const std::vector<ClockTickCase> cases = {
      {"across midnight",
       {kDec16At235940Utc, 400},
       {0, 799},
       70,  // 4.4 s: 5 s steps
       {{0, "2026-12-16 23:59:40"},
        {80, "23:59:45"},
        {320, "2026-12-17 00:00:00"},
        {400, "00:00:05"}},
       10},
      {"a few seconds",
       {kDec16At235940Utc + 30, 40},
       {0, 40},
       6,  // 375 ms: 500 ms steps
       {{7.52, "23:59:40.500"}, {15.52, "23:59:41.000"}},
       5},
      {"summer time ends",
       {testing::kOct25At005940Utc, 400, testing::CentralEurope},
       {240, 560},
       70,
       {{240, "02:59:55"}, {320, "02:00:00"}, {400, "02:00:05"}},
       5},
  };
  for (const ClockTickCase& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCount count;
    Chart chart(count);
    testing::RecordLive(chart, c.night);
    chart.view().setVisible(PosSeries16, false);
    const std::vector<BottomTick> ticks = BottomTicksOf(chart, c.window, c.minSamplesApart);
    EXPECT_EQ(ticks.size(), c.count);
    for (const auto& [x, text] : c.ticks) {
      const auto found = std::find_if(ticks.begin(), ticks.end(), [&](const BottomTick& t) {
        return std::abs(t.x - x) < 0.01;
      });
      ASSERT_NE(found, ticks.end()) << text << " at " << x;
      EXPECT_EQ(found->text, text);
    }
  }
}

// A week: two recordings six days apart; the ticks count days.
TEST(ClockTicksTest, AWeekShowsDays) {
  SampleCount count;
  Chart chart(count);
  testing::RecordLive(chart, {testing::kDec16At235940Utc, 100});
  chart.store().EndSegment();
  testing::RecordLive(chart, {testing::kDec16At235940Utc + 6 * 86'400'000LL, 100});
  const std::vector<BottomTick> ticks = BottomTicksOf(chart, {0, 399}, 60);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().text, "2026-12-17");
  EXPECT_EQ(ticks.back().text, "2026-12-22");
}

TEST_F(TickLabelsTest, HiddenTimeLabelsStillLabelTheAxis) {
  LiveFrames(2, 2000);
  chart.view().setVisible(PosSeries16, false);
  EXPECT_EQ(BottomTickText(chart, 1), "00:00:02.000");
}

}  // namespace
}  // namespace kalven6
