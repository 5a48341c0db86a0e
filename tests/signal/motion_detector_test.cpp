/*
 * Exercises the per-sample movement test and the detector that switches its output between a
 * delayed value and a low-pass value. Drive feeds a pattern of flags through one detector while
 * both values stay constant, so a change in delMov can only come from the detector's ramps. The
 * detector carries its counters from step to step, so each run starts with a new one.
 */
#include "signal/motion_detector.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalven6 {
namespace {

struct MoveCase {
  const char* what;
  double acc[3];
  double low[3];
  int32_t threshold;
  bool moving;
};

// An axis flags when its absolute deviation, cut to a whole number, is strictly above the
// threshold. Axes are judged one by one: three deviations of 400 do not flag at 500, though their
// vector length is about 693.
const MoveCase kMoveCases[] = {
    {"500.9 truncates to 500", {500.9, 0, 0}, {0, 0, 0}, 500, false},
    {"501.0 flags", {501.0, 0, 0}, {0, 0, 0}, 500, true},
    {"below the low-pass counts too", {0, -600.0, 0}, {0, 0, 0}, 500, true},
    {"Z alone flags", {0, 0, 1000.0}, {0, 0, 0}, 500, true},
    {"deviation from the low-pass, not the value",
     {30000, 30000, 30000},
     {29600, 29600, 29600},
     500,
     false},
    {"negative threshold flags a still sample", {7, 7, 7}, {7, 7, 7}, -1, true},
    {"zero threshold, zero deviation", {7, 7, 7}, {7, 7, 7}, 0, false},
};

TEST(MovementTest, Cases) {
  for (const MoveCase& c : kMoveCases)
    EXPECT_EQ(IsMoving(c.acc, c.low, c.threshold), c.moving) << c.what;
}

// The difference of 600 gives steps of 12.5 over 48 and 9.375 over 64, both exact in binary, so
// the ramps can be compared with EXPECT_EQ.
constexpr double kDelayed = 1000.0;
constexpr double kLow = 400.0;

std::vector<DetectorOutput> Drive(MotionDetector& d, const std::vector<bool>& moving) {
  std::vector<DetectorOutput> out;
  for (bool m : moving) out.push_back(d.Step(m, kDelayed, kLow));
  return out;
}

std::vector<bool> Pattern(int stillBefore, int moving, int stillAfter) {
  std::vector<bool> p(size_t(stillBefore), false);
  p.insert(p.end(), size_t(moving), true);
  p.insert(p.end(), size_t(stillAfter), false);
  return p;
}

// Counts flagged outputs wherever they lie; it does not check that they are adjacent.
int MoveStateRun(const std::vector<DetectorOutput>& out) {
  int n = 0;
  for (const DetectorOutput& o : out) n += o.moveDetect == 65536.0 ? 1 : 0;
  return n;
}

TEST(MotionDetector, OneFlaggedSampleHoldsFor49AndReturnsIn64) {
  MotionDetector d;
  const std::vector<DetectorOutput> out = Drive(d, Pattern(100, 1, 200));
  EXPECT_EQ(MoveStateRun(out), 49);
  for (int i = 100; i < 149; ++i) EXPECT_EQ(out[i].moveDetect, 65536.0) << i;
  // The ramp from the last still value: L + n/48 (previous - L), n = 47 .. 0.
  EXPECT_EQ(out[100].delMov, 47 * ((kDelayed - kLow) / 48) + kLow);
  // Each step scales what the last one left, so the fall is not linear: 1000 goes to 987.5, then
  // to 400 + 46/48 of 587.5, about 963.02.
  EXPECT_EQ(out[101].delMov, 46 * ((out[100].delMov - kLow) / 48) + kLow);
  EXPECT_GT(out[110].delMov, kLow);
  EXPECT_EQ(out[147].delMov, kLow);  // the 48th
  EXPECT_EQ(out[148].delMov, kLow);  // the 49th clears MoveHold
  // The cross-fade back: delayed - n/64 (delayed - L), n = 63 .. 0.
  EXPECT_EQ(out[149].delMov, kDelayed - 63 * ((kDelayed - kLow) / 64));
  // Here n is 1, so the output is 1000 - 9.375 = 990.625; the next sample has n = 0.
  EXPECT_LT(out[211].delMov, kDelayed);
  EXPECT_EQ(out[212].delMov, kDelayed);  // 64 samples after the 49th
  EXPECT_EQ(d.StillRampLeft, 0);
}

TEST(MotionDetector, ContinuousMovementFollowsLowPassFromThe48th) {
  MotionDetector d;
  const std::vector<DetectorOutput> out = Drive(d, Pattern(10, 200, 70));
  EXPECT_EQ(MoveStateRun(out), 200);
  EXPECT_GT(out[10 + 10].delMov, kLow);
  // Index 57 is the 48th moving sample, where the factor n reaches 0 and the output is exactly the
  // low-pass value.
  for (int i = 10 + 47; i < 210; ++i) EXPECT_EQ(out[i].delMov, kLow) << i;
  // After movement this long the hold is used up, so the flag drops with the first still sample.
  EXPECT_EQ(out[210].moveDetect, 0.0);
  EXPECT_EQ(out[210 + 63].delMov, kDelayed);
}

TEST(MotionDetector, MovementDuringReturnStartsFromTheCrossFade) {
  MotionDetector d;
  std::vector<bool> p = Pattern(5, 1, 60);
  p.push_back(true);
  const std::vector<DetectorOutput> out = Drive(d, p);
  const double crossFade = out[out.size() - 2].delMov;
  EXPECT_NE(crossFade, kDelayed);
  // The hold covers samples 5 to 53, so sample 65 is at n = 52 of the cross-fade: 1000 - 487.5 =
  // 512.5. The new ramp goes on from there to 510.15625; starting from the delayed value would
  // jump up to 987.5.
  EXPECT_EQ(out.back().delMov, 47 * ((crossFade - kLow) / 48) + kLow);
}

struct StartCase {
  const char* what;
  bool moving;
  double delMov;
  double moveDetect;
};

// Both counters start at 0: a still sample passes the delayed value, a moving one gives L.
TEST(MotionDetector, FirstSampleAfterStartUp) {
  const StartCase cases[] = {{"still", false, kDelayed, 0.0}, {"moving", true, kLow, 65536.0}};
  for (const StartCase& c : cases) {
    MotionDetector d;
    const DetectorOutput o = d.Step(c.moving, kDelayed, kLow);
    EXPECT_EQ(o.delMov, c.delMov) << c.what;
    EXPECT_EQ(o.moveDetect, c.moveDetect) << c.what;
    // A moving first sample reaches 400 at once and leaves no hold behind, unlike a flag after
    // still samples, which starts the ramp at 987.5.
    EXPECT_FALSE(d.MoveHold) << c.what;
  }
}

}  // namespace
}  // namespace kalven6
