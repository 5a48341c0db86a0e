#include "signal/night_epochs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace kalven6 {
namespace {

EpochInput At(int64_t slot) {
  EpochInput in;
  in.slot = slot;
  in.sample = slot;
  in.z = 1000.0;
  return in;
}

// Slots 0..899 and 1500..1599 (a gap over the end of epoch 1, all of epoch 2 and the start of
// epoch 3, the last and partial one); movement over slots 470..489 (across the first boundary)
// and 890..899 then 1500..1509 (the gap splits that burst in two); the REM indicator is the
// slot's place in its epoch / 10.
TEST(NightEpochsTest, CountsMovementRemAndGapsPerEpoch) {
  NightEpochs night;
  int64_t sample = 0;
  auto add = [&](int64_t from, int64_t to) {
    for (int64_t slot = from; slot < to; ++slot) {
      EpochInput in = At(slot);
      in.sample = sample++;
      in.moving = (slot >= 470 && slot < 490) || (slot >= 890 && slot < 910) ||
                  (slot >= 1500 && slot < 1510);
      in.rem = double(slot % kEpochSlots) / 10.0;
      night.Add(in);
    }
  };
  add(0, 900);
  night.Add(At(899));  // not after the newest: ignored
  add(1500, 1600);

  const std::vector<Epoch>& e = night.epochs();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(night.lastSlot(), 1599);
  struct Expected {
    int64_t firstSample;
    int32_t samples, spanned, moving, boutStarts;
    double remMean, remMax;
    bool gap;
  };
  const Expected expected[] = {
      {0, 480, 480, 10, 1, 23.95, 47.9, false},
      {480, 420, 480, 20, 1, 20.95, 41.9, true},
      {-1, 0, 480, 0, 0, 0.0, 0.0, true},
      {900, 100, 160, 10, 1, 10.95, 15.9, true},
  };
  for (size_t k = 0; k < e.size(); ++k) {
    SCOPED_TRACE(k);
    const Expected& x = expected[k];
    EXPECT_EQ(e[k].index, int64_t(k));
    EXPECT_EQ(e[k].firstSample, x.firstSample);
    EXPECT_EQ(e[k].samples, x.samples);
    EXPECT_EQ(e[k].spanned, x.spanned);
    EXPECT_EQ(e[k].moving, x.moving);
    EXPECT_EQ(e[k].boutStarts, x.boutStarts);
    EXPECT_NEAR(e[k].remMean(), x.remMean, 1e-9);
    EXPECT_DOUBLE_EQ(e[k].remMax, x.remMax);
    EXPECT_EQ(e[k].hasGap(), x.gap);
    EXPECT_DOUBLE_EQ(e[k].coverage(), x.samples / 480.0);
    EXPECT_DOUBLE_EQ(e[k].movement(), x.samples ? double(x.moving) / x.samples : 0.0);
  }
  EXPECT_EQ(e[2].position(), BodyPosition::Unknown);
  EXPECT_EQ(e[0].position(), BodyPosition::PlusZ);

  night.Clear();
  EXPECT_TRUE(night.epochs().empty());
  EXPECT_EQ(night.lastSlot(), -1);
}

// Slots 0..1199, moving throughout, the REM indicator at 5000 and lying on +Z; slots 0..599 and
// 700..799 settling. Settling samples are present but tell nothing: epoch 0 has no measure at
// all, epoch 1 only those of its settled samples, and a bout does not run across settling.
TEST(NightEpochsTest, SettlingSamplesArePresentButFeedNoMeasure) {
  NightEpochs night;
  for (int64_t slot = 0; slot < 1200; ++slot) {
    EpochInput in = At(slot);
    in.moving = true;
    in.rem = 5000.0;
    in.settling = slot < 600 || (slot >= 700 && slot < 800);
    night.Add(in);
  }
  const std::vector<Epoch>& e = night.epochs();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].samples, 480);
  EXPECT_EQ(e[0].settling, 480);
  EXPECT_EQ(e[0].firstSample, 0);
  EXPECT_EQ(e[0].movementSamples, 0);
  EXPECT_EQ(e[0].remSamples, 0);
  EXPECT_EQ(e[0].accelerationSamples, 0);
  EXPECT_EQ(e[0].position(), BodyPosition::Unknown);
  EXPECT_FALSE(e[0].hasGap());
  EXPECT_EQ(e[1].samples, 480);
  EXPECT_EQ(e[1].settling, 120 + 100);
  EXPECT_EQ(e[1].movementSamples, 260);
  EXPECT_EQ(e[1].moving, 260);
  EXPECT_EQ(e[1].boutStarts, 2);  // at 600 and again after the settling at 700..799
  EXPECT_EQ(e[1].remSamples, 260);
  EXPECT_EQ(e[1].remMean(), 5000.0);
  EXPECT_EQ(e[1].position(), BodyPosition::PlusZ);
  EXPECT_EQ(e[2].settling, 0);
  EXPECT_EQ(e[2].boutStarts, 0);
}

// One epoch far above the rest does not pale the others: the scale is a high percentile of the
// epochs' means, over the range asked for, leaving out epochs without REM samples.
TEST(NightEpochsTest, RemScaleIsAPercentileNotTheOutlier) {
  NightEpochs night;
  for (int64_t e = 0; e < 100; ++e)
    for (int64_t k = 0; k < 2; ++k) {
      EpochInput in = At(e * kEpochSlots + k);
      in.rem = e == 40 ? 1e6 : double(e + 1);
      night.Add(in);
    }
  EpochInput late = At(120 * kEpochSlots);  // epochs 100-119 hold no sample
  late.rem = 1.0;
  night.Add(late);
  EXPECT_EQ(RemScaleFull(night, 0, 121), 96.0);  // 95th of 101 means: the 96th
  EXPECT_EQ(RemScaleFull(night, 0, 10), 10.0);
  EXPECT_EQ(RemScaleFull(night, 100, 120), 0.0);
  EXPECT_EQ(RemScaleFull(night, 50, 500), 98.0);  // 51 means: 1 and 51-100
}

TEST(NightEpochsTest, PositionIsTheDominantAxisAndSignOfTheMean) {
  struct Case {
    double x, y, z;
    BodyPosition position;
    const char* code;
  };
  const Case cases[] = {
      {900, -300, 200, BodyPosition::PlusX, "+X"}, {-900, 300, 200, BodyPosition::MinusX, "-X"},
      {100, 950, -940, BodyPosition::PlusY, "+Y"}, {100, -950, 940, BodyPosition::MinusY, "-Y"},
      {-10, 20, 30, BodyPosition::PlusZ, "+Z"},    {0, 0, -1, BodyPosition::MinusZ, "-Z"},
      {0, 0, 0, BodyPosition::Unknown, ""},
  };
  NightEpochs night;
  int64_t slot = 0;
  for (const Case& c : cases) {
    // Half the epoch points the other way a little less: the mean decides, not the majority.
    for (int i = 0; i < kEpochSlots; ++i, ++slot) {
      EpochInput in = At(slot);
      const double w = i % 2 ? 1.0 : -0.5;
      in.x = c.x * w;
      in.y = c.y * w;
      in.z = c.z * w;
      night.Add(in);
    }
  }
  ASSERT_EQ(night.epochs().size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(night.epochs()[k].position(), cases[k].position);
    EXPECT_STREQ(PositionCode(cases[k].position), cases[k].code);
  }
}

// Blocks of 5 s whose direction turns about Y by `turn[b]` degrees from the block before (missing
// blocks hold no sample).
NightEpochs Turning(const std::vector<double>& turn, const std::set<int64_t>& missing = {},
                    InactivitySettings settings = {}) {
  NightEpochs night(settings);
  double angle = 0.0;
  for (int64_t b = 0; b < int64_t(turn.size()); ++b) {
    angle += turn[size_t(b)] * std::numbers::pi / 180.0;
    if (missing.count(b)) continue;
    for (int64_t s = 0; s < kAngleBlockSlots; ++s) {
      EpochInput in = At(b * kAngleBlockSlots + s);
      in.x = 1000.0 * std::sin(angle);
      in.z = 1000.0 * std::cos(angle);
      night.Add(in);
    }
  }
  return night;
}

// Blocks 0..`first` turn by 6 degrees each, the next `still` blocks by 4, then 6 again for two
// blocks (the last of which is still being filled, so not yet judged).
std::vector<double> StillRun(int64_t first, int64_t still) {
  std::vector<double> turn(size_t(first + 1), 6.0);
  turn.insert(turn.end(), size_t(still - 1), 4.0);
  turn.insert(turn.end(), 2, 6.0);
  return turn;
}

TEST(NightEpochsTest, SustainedInactivityNeedsTheWholeMinimumUnbroken) {
  // 60 blocks of 5 s are the 300 s minimum: blocks 4..63, slots 320..5119.
  const NightEpochs bout = Turning(StillRun(4, 60));
  ASSERT_EQ(bout.inactivityBouts(), (std::vector<InactivityBout>{{320, 5120}}));
  // Epoch 0 holds 2 of its 6 blocks in the bout, epoch 10 holds 4: at least half counts.
  for (const Epoch& e : bout.epochs()) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(e.inactive, e.index >= 1 && e.index <= 10);
  }
  EXPECT_EQ(bout.epochs()[0].inactiveBlocks, 2);
  EXPECT_EQ(bout.epochs()[10].inactiveBlocks, 4);

  EXPECT_TRUE(Turning(StillRun(4, 59)).inactivityBouts().empty());
  // A block without samples ends the run.
  EXPECT_TRUE(Turning(StillRun(4, 70), {40}).inactivityBouts().empty());
  // The thresholds are settings: a larger change allowed joins the 6-degree turns too (up to the
  // block still being filled), a shorter minimum takes the 59 blocks.
  EXPECT_EQ(Turning(StillRun(4, 59), {}, {7.0, 300}).inactivityBouts(),
            (std::vector<InactivityBout>{{0, 64 * kAngleBlockSlots}}));
  EXPECT_EQ(Turning(StillRun(4, 59), {}, {5.0, 295}).inactivityBouts(),
            (std::vector<InactivityBout>{{320, 5040}}));
}

}  // namespace
}  // namespace kalven6
