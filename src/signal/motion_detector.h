// Movement test and movement detector. While the device moves, the delayed proximity is replaced
// by its slow low-pass, with a 48-sample ramp into the movement and a 64-sample cross-fade back.
#pragma once

#include <cstdint>

namespace kalven6 {

inline constexpr int32_t kMoveRamp = 48;   // samples of the ramp into a movement
inline constexpr int32_t kStillRamp = 64;  // samples of the cross-fade back after it

// Moving when, on any axis, |value - low-pass| truncated toward zero exceeds the threshold.
bool IsMoving(const double (&acc)[3], const double (&lowPass)[3], int32_t motionThreshold);

// What one detector step yields.
struct DetectorOutput {
  double moveDetect;  // Series15: 65536 in the movement state, else 0
  double delMov;      // Series9: the motion-cleaned delayed proximity
};

class MotionDetector {
 public:
  DetectorOutput Step(bool moving, double delayed, double lowPassLevel);

  bool MoveHold = false;
  int32_t MoveRampLeft = 0;   // samples left in the ramp into movement
  int32_t StillRampLeft = 0;  // samples left in the ramp out of movement
  double HeldLevel = 0.0;     // level the ramp into movement starts from
  double DelMovLevel = 0.0;   // last ramp output
};

}  // namespace kalven6
