// A noisy serial line for the emulator and the tests: passes the module's bytes through and, at
// fixed byte counts, loses one, doubles one, changes one bit of one, or slips a burst of random
// bytes in. The same seed and spacing always damage the same bytes the same way.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace kalven6 {

// Each fault strikes every n-th byte of the line (0: never).
struct LineFaultSpacing {
  uint64_t dropEvery = 0;     // the byte is lost
  uint64_t dupEvery = 0;      // the byte arrives twice
  uint64_t flipEvery = 0;     // one bit of the byte is inverted
  uint64_t garbageEvery = 0;  // a burst of random bytes arrives before the byte

  bool any() const { return (dropEvery | dupEvery | flipEvery | garbageEvery) != 0; }
};

struct LineFaultCounts {
  uint64_t dropped = 0;
  uint64_t duplicated = 0;
  uint64_t flipped = 0;
  uint64_t bursts = 0;
  uint64_t garbageBytes = 0;
};

class LineFaults {
 public:
  static constexpr int kMaxBurst = 16;

  LineFaults(LineFaultSpacing spacing, uint64_t seed) : spacing_(spacing), rng_(seed) {}

  // Appends what arrives at the far end of the line for `bytes`.
  void Pass(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

  const LineFaultCounts& counts() const { return counts_; }

 private:
  bool strikes(uint64_t every) const { return every != 0 && passed_ % every == 0; }

  LineFaultSpacing spacing_;
  // The engine's raw output is fixed by the standard, so a seed damages alike everywhere.
  std::mt19937_64 rng_;
  uint64_t passed_ = 0;  // bytes sent into the line so far
  LineFaultCounts counts_;
};

}  // namespace kalven6
