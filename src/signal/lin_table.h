// The proximity linearization table: raw counts against calibration distances, with per-segment
// coefficients derived once at start-up.
#pragma once

#include <array>
#include <cstdint>

namespace kalven6 {

struct LinTable {
  static constexpr int kCapacity = 512;
  int32_t LinCount = 0;
  std::array<int32_t, kCapacity> LinRaw{};
  std::array<double, kCapacity> LinDist{};
  std::array<float, kCapacity - 1> LinInvSlope{};
  std::array<float, kCapacity - 1> LinOffset{};
};

}  // namespace kalven6
