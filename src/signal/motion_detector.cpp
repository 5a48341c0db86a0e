/*
 * Tests for movement and blends the delayed proximity with its low-pass. The two branches of Step
 * share the ramp counters: each one rearms the other's ramp, so a change of state starts from a
 * full count.
 */
#include "signal/motion_detector.h"

#include <algorithm>
#include <cmath>

namespace kalven6 {

namespace {

constexpr double kMoveLevel = 65536.0;

}  // namespace

bool IsMoving(const double (&acc)[3], const double (&lowPass)[3], int32_t motionThreshold) {
  bool moving = false;
  for (int axis = 0; axis < 3; ++axis) {
    const auto d = int64_t(std::fabs(acc[axis] - lowPass[axis]));
    moving = moving || d > motionThreshold;
  }
  return moving;
}

DetectorOutput MotionDetector::Step(bool moving, double delayed, double lowPassLevel) {
  DetectorOutput out;
  if (moving || MoveHold) {
    out.moveDetect = kMoveLevel;
    if (MoveRampLeft <= 0) {
      MoveHold = false;
      out.delMov = lowPassLevel;
    } else {
      // StillRampLeft is nonzero after an interrupted cross-fade and from the second movement step
      // on, so the ramp continues from the last output. From 48 towards 0 it yields 47, then 47 *
      // 46 / 48, about 45.04.
      if (StillRampLeft != 0) HeldLevel = DelMovLevel;
      const double step = (HeldLevel - lowPassLevel) / kMoveRamp;
      MoveRampLeft = std::max(MoveRampLeft - 1, 0);
      MoveHold = true;
      DelMovLevel = MoveRampLeft * step + lowPassLevel;
      out.delMov = DelMovLevel;
    }
    StillRampLeft = kStillRamp;
  } else {
    out.moveDetect = 0.0;
    if (StillRampLeft > 0) {
      const double step = (delayed - lowPassLevel) / kStillRamp;
      StillRampLeft = std::max(StillRampLeft - 1, 0);
      DelMovLevel = delayed - StillRampLeft * step;
      out.delMov = DelMovLevel;
    } else {
      out.delMov = delayed;
    }
    MoveRampLeft = kMoveRamp;
    HeldLevel = delayed;
  }
  return out;
}

}  // namespace kalven6
