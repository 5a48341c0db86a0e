/*
 * Checks how the bottom axis window is chosen, moved and kept in order by presets, direct writes,
 * live samples, the wheel, zooming out and paging. Tests set a window and often a sample count,
 * run an operation and compare the resulting ends. The chart reads the count from the SampleCount
 * it was built with, so a test may change it afterwards. The two ends may be equal, but the
 * minimum must not pass the maximum.
 */
#include "chart/time_window.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/paging.h"

namespace kalven6 {
namespace {

// spin6 and spin7 are what keepLeft and freeRight must become. A quarter of the length is cut to a
// whole number before it is tripled: 50 samples give 12 on the right and 3 * 12 = 36 on the left,
// not 37.
struct PresetCase {
  int index;
  int32_t globalDataLen;
  double windowStart;
  int32_t spin6, spin7;
  double max;
};

class TimeWindowPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(TimeWindowPresets, SetZonesWindowAndLength) {
  const PresetCase c = GetParam();
  SampleCount count;
  Chart chart(count);
  count.GlobalDataLen = c.globalDataLen;
  chart.view().setBottom({c.windowStart, c.windowStart + 10});
  ApplyTimeWindow(chart, c.index);
  EXPECT_EQ(chart.view().keepLeft(), c.spin6);
  EXPECT_EQ(chart.view().freeRight(), c.spin7);
  EXPECT_EQ(chart.view().bottom().min, c.windowStart);
  EXPECT_EQ(chart.view().bottom().max, c.max);
  // The length counts from the start cut to a whole number, 1714 - 1234 = 480, although the
  // minimum itself stays at 1234.9.
  EXPECT_EQ(chart.view().windowPoints(), int32_t(c.max - int64_t(c.windowStart)));
  EXPECT_EQ(chart.view().windowChoice(), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    AllPresets, TimeWindowPresets,
    ::testing::Values(
        PresetCase{0, 0, 0, 180, 60, 240}, PresetCase{1, 0, 0, 360, 120, 480},
        PresetCase{2, 0, 0, 720, 240, 960}, PresetCase{3, 0, 0, 1440, 480, 1920},
        PresetCase{4, 0, 0, 2160, 720, 2880}, PresetCase{5, 0, 0, 3600, 1200, 4800},
        PresetCase{6, 0, 0, 7200, 2400, 9600}, PresetCase{7, 0, 0, 14400, 4800, 19200},
        PresetCase{8, 0, 0, 21600, 7200, 28800}, PresetCase{9, 0, 0, 43200, 14400, 57600},
        PresetCase{10, 0, 0, 86400, 28800, 115200}, PresetCase{11, 0, 0, 172800, 57600, 230400},
        PresetCase{12, 0, 0, 345600, 115200, 460800}, PresetCase{13, 0, 0, 518400, 172800, 691200},
        PresetCase{14, 0, 0, 0, 0, 0},               // "Мах." on an empty chart
        PresetCase{14, 1001, 0, 750, 250, 1001},     // 750 + 250 != 1001
        PresetCase{99, 50, 0, 36, 12, 50},           // unknown index acts as "Мах."
        PresetCase{1, 0, 1234.9, 360, 120, 1714}));  // truncated start

// A length of 0 counted from 1234.9 puts the end at 1234, below the minimum, so that write is
// refused and 1300 stays, while windowPoints is 0.
TEST(TimeWindowMaximum, BelowTheMinimumIsRefused) {
  SampleCount count;  // "Мах." on an empty chart: w = 0
  Chart chart(count);
  chart.view().setBottom({1234.9, 1300});
  ApplyTimeWindow(chart, 14);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{1234.9, 1300}));
  EXPECT_EQ(chart.view().windowPoints(), 0);
}

struct SetWindowCase {
  AxisRange before;
  double first, last;
  AxisRange after;
};

class SetTimeWindowTest : public ::testing::TestWithParam<SetWindowCase> {};

TEST_P(SetTimeWindowTest, WritesInOrderAndNeverInverts) {
  const SetWindowCase c = GetParam();
  SampleCount count;
  Chart chart(count);
  chart.view().setBottom(c.before);
  SetTimeWindow(chart, c.first, c.last);
  EXPECT_EQ(chart.view().bottom(), c.after);
}

// The order of the two writes depends on the move. From {0, 480} to {500, 980} the end must go
// first, since a minimum of 500 would pass 480; from {100, 200} to {0, 50} the minimum must, since
// an end of 50 would fall below 100.
INSTANTIATE_TEST_SUITE_P(Cases, SetTimeWindowTest,
                         ::testing::Values(SetWindowCase{{0, 480}, 122, 602, {122, 602}},
                                           SetWindowCase{{0, 480}, 500, 980, {500, 980}},
                                           SetWindowCase{{100, 200}, 0, 50, {0, 50}},
                                           // first > last: the write that would invert is refused
                                           SetWindowCase{{0, 480}, 122, 82, {122, 480}},
                                           SetWindowCase{{0, 480}, 841, 481, {0, 481}}));

TEST(TimeWindowCaptions, FifteenInOrder) {
  EXPECT_STREQ(kTimeWindowCaptions[0], "15c.");
  EXPECT_STREQ(kTimeWindowCaptions[2], "1м.");
  EXPECT_STREQ(kTimeWindowCaptions[14], "Мах.");
}

using FollowNewestTest = testing::ChartFixture;

// The steps share one chart, so their order matters. Once n passes the end, the window becomes n -
// 360 to n + 120: 482 gives {122, 602}. As n grows by two a frame, the next move comes at 604, 122
// samples later.
TEST_F(FollowNewestTest, LiveFramesJumpEvery122Samples) {
  struct Step {
    int32_t n;
    AxisRange window;
  };
  for (const Step& s : {Step{0, {0, 480}}, Step{480, {0, 480}}, Step{482, {122, 602}},
                        Step{600, {122, 602}}, Step{602, {122, 602}}, Step{604, {244, 724}}}) {
    chart.store().FollowNewest(s.n);
    chart.store().FollowNewest(s.n);  // both samples of a frame use the same n
    EXPECT_EQ(chart.view().bottom(), s.window) << "n=" << s.n;
  }
}

TEST_F(FollowNewestTest, PullsBackAWindowBehindButKeepsOneAhead) {
  chart.view().setBottom({100, 200});
  chart.store().FollowNewest(1000);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{640, 1120}));
  chart.view().setBottom({2000, 2480});
  chart.store().FollowNewest(1002);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{2000, 2480}));
  chart.view().setKeepLeft(400);
  chart.view().setFreeRight(100);
  chart.store().FollowNewest(500);  // 400 + 100 is not greater than 500: no pinning
  EXPECT_EQ(chart.view().bottom(), (AxisRange{2000, 2480}));
}

struct WheelCase {
  AxisRange before;
  int32_t globalDataLen;
  bool up;
  AxisRange after;
};

class WheelTest : public ::testing::TestWithParam<WheelCase> {};

// Each end is clamped by itself, at 0 going up and at GlobalDataLen going down, so the window
// shrinks at a border: {995, 1010} would become {1015, 1030} and collapses to {1000, 1000}.
TEST_P(WheelTest, ScrollsTwentyAndClampsEachEnd) {
  const WheelCase c = GetParam();
  SampleCount count;
  Chart chart(count);
  count.GlobalDataLen = c.globalDataLen;
  chart.view().setBottom(c.before);
  WheelScroll(chart, c.up);
  EXPECT_EQ(chart.view().bottom(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelTest,
                         ::testing::Values(WheelCase{{0, 480}, 1000, true, {0, 460}},
                                           WheelCase{{100, 580}, 1000, true, {80, 560}},
                                           WheelCase{{100, 580}, 590, false, {120, 590}},
                                           WheelCase{{100, 580}, 1000, false, {120, 600}},
                                           WheelCase{{10, 15}, 0, true, {0, 0}},
                                           WheelCase{{995, 1010}, 1000, false, {1000, 1000}}));

// With a right zone of -400 the usual sums cross: at n = 482 the minimum would be 122 and the end
// 82.
TEST_F(FollowNewestTest, ZonesSummingBelowZeroKeepTheWindowOrdered) {
  chart.view().setKeepLeft(360);
  chart.view().setFreeRight(-400);
  chart.view().setBottom({0, 480});
  for (int32_t n = 482; n < 2000; n += 2) {
    chart.store().FollowNewest(n);
    ASSERT_LE(chart.view().bottom().min, chart.view().bottom().max) << "n=" << n;
  }
}

TEST_F(FollowNewestTest, UndoZoomShowsAllData) {
  Fill(777);
  Chart1UndoZoom(chart);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{0, 777}));
}

// Pages count from 1, and page p of length L covers (p - 1) * L to p * L, so a start of 1000 falls
// on page 3 of 480.
TEST_F(FollowNewestTest, PresetWhilePagingRepagesWithTheNewLength) {
  Fill(5000);
  chart.view().setBottom({1000, 1480});
  SetPaging(chart, true);
  ApplyTimeWindow(chart, 2);  // "1м."
  EXPECT_TRUE(chart.view().paging().on);
  EXPECT_EQ(chart.view().paging().pointsPerPage, 960);
  // Page 3 of 480 showed [960, 1440]; the new pages of 960 put that start on page 2.
  EXPECT_EQ(chart.view().paging().page, 2);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{960, 1920}));
}

// An axis far beyond any sample (a chart edited so) keeps the window arithmetic defined: a preset
// measures its length from the minimum as it stands.
TEST(TimeWindowFarAxis, PresetKeepsAMinimumBeyondEverySample) {
  SampleCount state;
  Chart chart(state);
  chart.view().setBottom({-1e308, 0.0});
  ApplyTimeWindow(chart, 1);
  // Doubles near 1e308 lie much further apart than 480, so adding the length changes nothing and
  // both ends come out equal.
  EXPECT_EQ(chart.view().bottom(), (AxisRange{-1e308, -1e308}));
}

}  // namespace
}  // namespace kalven6
