// The proximity delay line: a ring of 32 linearized values whose read position runs 16 entries
// ahead of the write position, so each read gives the value of 16 samples earlier (0 at first).
#pragma once

#include <array>
#include <cstdint>

namespace kalven6 {

inline constexpr int32_t kProximityDelaySamples = 16;

struct ProximityDelay {
  std::array<double, 32> DelayLine{};
  int32_t DelayWritePos = 0;
  int32_t DelayReadPos = kProximityDelaySamples;

  // Stores the current value and returns the delayed one.
  double Exchange(double lin) {
    DelayLine[DelayWritePos] = lin;
    return DelayLine[DelayReadPos];
  }
  // Both positions move on by one, wrapping after 31.
  void Advance() {
    DelayWritePos = DelayWritePos + 1 > 31 ? 0 : DelayWritePos + 1;
    DelayReadPos = DelayReadPos + 1 > 31 ? 0 : DelayReadPos + 1;
  }
};

}  // namespace kalven6
