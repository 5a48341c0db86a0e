#include "signal/night_scoring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kalven6 {
namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kBlocksPerMinute = 12;

// Angles of a night drawn as stretches: `still` degrees inside [first, end) blocks, `moving`
// outside.
std::vector<double> Angles(int64_t blocks, std::vector<std::pair<int64_t, int64_t>> stillRuns,
                           double still = 0.0, double moving = 5.0) {
  std::vector<double> angles(size_t(blocks), moving);
  for (auto [first, end] : stillRuns)
    for (int64_t b = first; b < end; ++b) angles[size_t(b)] = still;
  return angles;
}

using Period = std::optional<std::pair<int64_t, int64_t>>;

// A block's 60-block median is still once more than half its window is: a still stretch of angles
// [s, e) amid movement gives still medians [s + 1, e).
TEST(SleepPeriodTest, FindsTheLongestJoinedStillRun) {
  const int64_t m = kBlocksPerMinute;
  struct Case {
    const char* name;
    std::vector<double> angles;
    Period expected;
  };
  const int64_t s = 60 * m;
  const Case cases[] = {
      {"a still run of exactly 30 minutes is no candidate", Angles(600 * m, {{s, s + 30 * m + 1}}),
       std::nullopt},
      {"one block more is", Angles(600 * m, {{s, s + 30 * m + 2}}),
       std::pair{s + 1, s + 30 * m + 2}},
      {"runs 59 minutes apart join",
       Angles(600 * m, {{s, s + 40 * m}, {s + 40 * m + 59 * m - 1, s + 140 * m}}),
       std::pair{s + 1, s + 140 * m}},
      {"runs 61 minutes apart stay apart, the longer wins",
       Angles(600 * m, {{s, s + 40 * m}, {s + 40 * m + 61 * m - 1, s + 150 * m}}),
       std::pair{s + 40 * m + 61 * m, s + 150 * m}},
      {"no still block at all", Angles(600 * m, {}), std::nullopt},
      {"nothing defined", std::vector<double>(size_t(600 * m), kUndefined), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindSleepPeriod(c.angles), c.expected);
  }
}

TEST(SleepPeriodTest, ThresholdIsClampedAtBothEnds) {
  const int64_t m = kBlocksPerMinute;
  // Sleep at 0.45° per block: 15 × it would take 5° movement for stillness too; the 0.50° ceiling
  // keeps the waking hours out.
  EXPECT_EQ(FindSleepPeriod(Angles(600 * m, {{60 * m, 300 * m}}, 0.45)),
            (std::pair{60 * m + 1, 300 * m}));
  // A first hour at 0.001° sets a tenth percentile whose 15-fold (0.015°) would leave the rest of
  // the sleep at 0.1° restless; the 0.13° floor keeps it still.
  std::vector<double> angles = Angles(600 * m, {{0, 60 * m}}, 0.001);
  for (int64_t b = 60 * m; b < 300 * m; ++b) angles[size_t(b)] = 0.1;
  EXPECT_EQ(FindSleepPeriod(angles), (std::pair{int64_t(0), 300 * m}));
}

TEST(NightStateTest, FollowsTheRule) {
  Epoch inactive;
  inactive.samples = 480;
  inactive.inactive = true;
  inactive.remSamples = 480;
  inactive.remSum = 480 * 10.0;  // REM mean 10
  Epoch active = inactive;
  active.inactive = false;
  Epoch empty;
  Epoch noRem = inactive;
  noRem.remSamples = 0;
  noRem.remSum = 0.0;
  struct Case {
    Epoch epoch;
    bool inPeriod;
    std::optional<double> threshold;
    EpochState expected;
  };
  const Case cases[] = {
      {empty, true, 5.0, EpochState::None},
      {empty, false, 5.0, EpochState::None},
      {inactive, false, 5.0, EpochState::Wake},
      {active, true, 5.0, EpochState::Wake},
      {inactive, true, 5.0, EpochState::Rem},
      {inactive, true, 10.0, EpochState::Sleep},
      {inactive, true, std::nullopt, EpochState::Sleep},
      {noRem, true, 5.0, EpochState::Sleep},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(StateOf(c.epoch, c.inPeriod, c.threshold), c.expected);
  }
}

// One sample per epoch lying in `positions`' axis ('z': +Z, 'y': +Y), states and a period drawn
// by hand.
struct HandNight {
  NightEpochs night;
  NightScore score;
};

HandNight MakeHandNight(const std::string& states, const std::string& positions,
                        std::optional<EpochRange> period, std::optional<double> threshold) {
  HandNight h;
  for (size_t e = 0; e < states.size(); ++e) {
    if (states[e] == '.') continue;
    EpochInput in;
    in.slot = int64_t(e) * kEpochSlots;
    in.sample = int64_t(e);
    (positions[e] == 'z' ? in.z : in.y) = 1000.0;
    h.night.Add(in);
  }
  for (char c : states)
    h.score.states.push_back(c == 'W'   ? EpochState::Wake
                             : c == 'S' ? EpochState::Sleep
                             : c == 'R' ? EpochState::Rem
                                        : EpochState::None);
  h.score.period = period;
  h.score.remThreshold = threshold;
  h.score.supine = BodyPosition::PlusZ;
  for (int64_t e = 0; e < int64_t(states.size()); ++e)
    if (states[size_t(e)] == 'R') {
      auto& episodes = h.score.remEpisodes;
      if (!episodes.empty() && e - episodes.back().endEpoch <= kRemEpisodeJoinEpochs)
        episodes.back().endEpoch = e + 1;
      else
        episodes.push_back({e, e + 1});
    }
  return h;
}

TEST(NightFiguresTest, HandMadeNights) {
  constexpr int64_t kEpochMs = 30'000;
  {
    SCOPED_TRACE("a night with REM");
    // Epochs:   0123456789012345678
    HandNight h =
        MakeHandNight("WWWSSWWSRR.RSSWSSWW", "zzzzzyyzzzzzzzzzzzz", EpochRange{3, 17}, 5.0);
    const NightFigures f = FiguresOf(h.night, h.score);
    EXPECT_EQ(f.sleepOnsetMs, 3 * kEpochMs);
    EXPECT_EQ(f.finalWakeMs, 17 * kEpochMs);
    EXPECT_EQ(f.sleepPeriodMs, 14 * kEpochMs);
    EXPECT_EQ(f.totalSleepMs, 10 * kEpochMs);  // S S S R R R S S S S
    EXPECT_DOUBLE_EQ(*f.sleepEfficiency, 10.0 / 14.0);
    EXPECT_EQ(f.wasoMs, 3 * kEpochMs);
    EXPECT_EQ(f.awakenings, 2);
    EXPECT_EQ(f.sleepLatencyMs, 3 * kEpochMs);
    EXPECT_EQ(f.remLatencyMs, 5 * kEpochMs);
    EXPECT_EQ(f.remMs, 3 * kEpochMs);
    EXPECT_DOUBLE_EQ(*f.remShare, 0.3);
    EXPECT_EQ(f.remEpisodes, 1);  // 8-9 and 11 across the empty epoch
    EXPECT_DOUBLE_EQ(*f.supineShare, 1.0);
  }
  {
    SCOPED_TRACE("a night without REM");
    HandNight h = MakeHandNight("WSSSSW", "zyyzzz", EpochRange{1, 5}, 5.0);
    const NightFigures f = FiguresOf(h.night, h.score);
    EXPECT_EQ(f.totalSleepMs, 4 * kEpochMs);
    EXPECT_EQ(f.remMs, 0);
    EXPECT_EQ(f.remShare, 0.0);
    EXPECT_EQ(f.remEpisodes, 0);
    EXPECT_EQ(f.remLatencyMs, std::nullopt);
    EXPECT_DOUBLE_EQ(*f.supineShare, 0.5);
    EXPECT_EQ(f.awakenings, 0);
  }
  {
    SCOPED_TRACE("a night without a sleep period");
    HandNight h = MakeHandNight("WWWW", "zzzz", std::nullopt, 5.0);
    const NightFigures f = FiguresOf(h.night, h.score);
    EXPECT_EQ(f.sleepOnsetMs, std::nullopt);
    EXPECT_EQ(f.totalSleepMs, std::nullopt);
    EXPECT_EQ(f.sleepEfficiency, std::nullopt);
    EXPECT_EQ(f.remMs, std::nullopt);
    EXPECT_EQ(f.awakenings, std::nullopt);
    EXPECT_EQ(f.supineShare, std::nullopt);
  }
}

// A night sample by sample: an hour awake (the head turning 10° every 5 s), four hours asleep
// lying still, the REM indicator high in two stretches, then half an hour awake. The first still
// block (720) still differs from the last waking one, so the still medians begin at block 722.
TEST(NightScoringTest, ScoresASyntheticNight) {
  constexpr int64_t kSlotsPerMinute = 960;
  NightEpochs night;
  const int64_t wakeEnd = 60 * kSlotsPerMinute, sleepEnd = 300 * kSlotsPerMinute;
  const int64_t end = 330 * kSlotsPerMinute;
  const auto rem = [&](int64_t slot) {
    const int64_t minute = slot / kSlotsPerMinute;
    return (minute >= 150 && minute < 170) || (minute >= 240 && minute < 270);
  };
  for (int64_t slot = 0; slot < end; ++slot) {
    EpochInput in;
    in.slot = slot;
    in.sample = slot;
    double angle = 0.0;
    if (slot < wakeEnd || slot >= sleepEnd)
      angle = double(10 + 10 * (slot / kAngleBlockSlots % 2)) * std::numbers::pi / 180.0;
    in.x = 1000.0 * std::sin(angle);
    in.z = 1000.0 * std::cos(angle);
    in.rem = rem(slot) ? 40.0 : 10.0;
    night.Add(in);
  }
  const NightScore score = ScoreNight(night);
  ASSERT_TRUE(score.period);
  EXPECT_EQ(score.period->firstEpoch, 121);  // the first whose first slot is still
  EXPECT_EQ(score.period->endEpoch, 600);    // 300 min
  ASSERT_TRUE(score.remThreshold);
  EXPECT_TRUE(score.remThresholdAutomatic);
  EXPECT_DOUBLE_EQ(*score.remThreshold, 16.0);  // 1.6 × the median of the inactive epochs
  ASSERT_EQ(score.remEpisodes.size(), 2u);
  EXPECT_EQ(score.remEpisodes[0], (EpochRange{300, 340}));
  EXPECT_EQ(score.remEpisodes[1], (EpochRange{480, 540}));
  EXPECT_EQ(score.supine, BodyPosition::PlusZ);

  ScoringOptions options;
  options.remThreshold = 50.0;
  const NightScore given = ScoreNight(night, options);
  EXPECT_FALSE(given.remThresholdAutomatic);
  EXPECT_TRUE(given.remEpisodes.empty());
}

TEST(NightScoringTest, BlockAngleNeedsHalfABlockOnEachSide) {
  NightEpochs night;
  const auto add = [&](int64_t from, int64_t to, double x) {
    for (int64_t slot = from; slot < to; ++slot) {
      EpochInput in;
      in.slot = slot;
      in.sample = slot;
      in.x = x;
      in.z = 1000.0;
      night.Add(in);
    }
  };
  add(0, 80, 0.0);     // block 0: whole
  add(80, 120, 10.0);  // block 1: half of it
  add(240, 279, 0.0);  // block 2: empty; block 3: one sample short of half
  add(320, 480, 0.0);  // blocks 4 and 5
  add(480, 481, 0.0);  // judges block 5
  const std::vector<double>& a = night.blockAngles();
  ASSERT_EQ(a.size(), 6u);
  EXPECT_TRUE(std::isnan(a[0]));  // no block before it
  EXPECT_NEAR(a[1], std::atan(0.01) * 180.0 / std::numbers::pi, 1e-9);
  EXPECT_TRUE(std::isnan(a[2]));
  EXPECT_TRUE(std::isnan(a[3]));
  EXPECT_TRUE(std::isnan(a[4]));  // the block before it too short
  EXPECT_EQ(a[5], 0.0);
}

}  // namespace
}  // namespace kalven6
