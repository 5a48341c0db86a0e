// A week of a wearer's nights and days, sample by sample (16 per second, from 23:00): in bed
// 23:00-07:00 lying still in one of four positions, turning over for 10-40 s now and then (about
// every 50 minutes), the REM indicator rising for 20 minutes in each 90; up 07:00-23:00, the
// head's direction wandering and moving a third of the time. Drawn once from a fixed seed, in
// 5-minute stretches, so every run sees the same week.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "signal/night_epochs.h"

namespace kalven6 {

inline constexpr int64_t kSleepWeekSamples = 7LL * 24 * 3600 * 16;  // 9,676,800
inline constexpr int64_t kStretchSamples = 5 * 60 * 16;

class SleepWeek {
 public:
  explicit SleepWeek(int64_t samples = kSleepWeekSamples) {
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> percent(0, 99), turnSeconds(10, 40), position(0, 3);
    int lying = 0;
    for (int64_t s = 0; s * kStretchSamples < samples; ++s) {
      Stretch stretch;
      stretch.inBed = InBed(s * kStretchSamples);
      if (stretch.inBed && percent(random) < 10) {
        stretch.turnSamples = turnSeconds(random) * 16;
        lying = position(random);
      }
      stretch.lying = lying;
      stretches_.push_back(stretch);
    }
  }

  // What sample `k` brings to its epoch (its slot is k: the week has no gaps).
  EpochInput At(int64_t k) const {
    const Stretch& stretch = stretches_[size_t(k / kStretchSamples)];
    EpochInput in;
    in.slot = k;
    in.sample = k;
    const int64_t cycle = k % (90 * 60 * 16);
    in.rem = stretch.inBed && cycle > 70 * 60 * 16 ? 900.0 : 250.0 + double(k % 97);
    const bool turning = k % kStretchSamples < stretch.turnSamples;
    if (stretch.inBed && !turning) {
      constexpr double kLying[4][3] = {{0, 0, 9000}, {9000, 0, 0}, {-9000, 0, 0}, {0, 0, -9000}};
      in.x = kLying[stretch.lying][0];
      in.y = kLying[stretch.lying][1];
      in.z = kLying[stretch.lying][2];
      return in;
    }
    const double turn = double(k) * 0.004;
    in.moving = turning || (k / 160) % 3 == 0;
    in.x = 9000.0 * std::cos(turn);
    in.y = 4000.0 * std::sin(turn * 0.37);
    in.z = 9000.0 * std::sin(turn);
    return in;
  }

 private:
  struct Stretch {
    bool inBed = false;
    int64_t turnSamples = 0;  // turning over at its start
    int lying = 0;
  };

  static bool InBed(int64_t k) {
    const int64_t hour = k / (3600 * 16) % 24;  // hours since 23:00
    return hour < 8;
  }

  std::vector<Stretch> stretches_;
};

}  // namespace kalven6
