// The signals of a sleeping wearer as the device's sensors would measure them, 16 samples per
// second: the proximity count (VCNL4010) with slow drift, breathing, pulse and occasional fast
// bursts; the acceleration (LIS3DH, 12-bit left-justified, 1 g = 16384 counts) of a resting body
// with small noise, movement episodes of a few seconds and posture changes. The same seed gives
// the same samples.
#pragma once

#include <array>
#include <cstdint>

#include "random_source.h"
#include "wearer_parts.h"

namespace kalven6::emulator {

class SleepingWearer {
 public:
  explicit SleepingWearer(uint64_t seed);

  // The next sample in time order.
  WearerSample Next();

 private:
  void planMovement(int64_t from);
  void planBurst(int64_t from);
  void beginPosture();
  double proximityAt(double t);
  Vec accelerationAt();

  RandomSource rng_;
  int64_t n_ = 0;  // index of the next sample

  // Slow drift of the proximity baseline (periods of minutes).
  std::array<double, 2> driftPhase_{};
  double breathPhase_ = 0.0;
  double breathHz_ = 0.25;
  double pulsePhase_ = 0.0;
  double pulseHz_ = 1.1;

  Episode movement_;
  std::array<double, 3> moveHz_{};
  std::array<Vec, 3> moveAmp_{};  // per component: amplitude of x, y, z
  std::array<double, 3> movePhase_{};
  double moveProximityAmp_ = 0.0;
  bool postureChange_ = false;

  Episode burst_;
  double burstHz_ = 2.0;
  double burstAmp_ = 0.0;

  Vec posture_{};               // gravity direction at rest (unit)
  Vec nextPosture_{};           // direction after the current movement
  double postureOffset_ = 0.0;  // proximity shift of the current posture
  double nextPostureOffset_ = 0.0;
};

}  // namespace kalven6::emulator
