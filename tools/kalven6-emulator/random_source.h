// A small seeded random source whose sequence is the same on every platform and library (the
// standard distributions are not), so one seed always gives the same signals and faults.
#pragma once

#include <cmath>
#include <cstdint>

namespace kalven6::emulator {

class RandomSource {
 public:
  // `stream` separates independent sequences drawn from one seed (signal, faults, timing).
  explicit RandomSource(uint64_t seed, uint64_t stream = 0)
      : state_(seed * 0x9E3779B97F4A7C15ull + stream * 0xD1B54A32D192ED03ull + 1) {}

  // splitmix64
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // [0, 1)
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // 0 .. n-1
  uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
  bool chance(double p) { return uniform() < p; }

  // Standard normal (Box-Muller).
  double gaussian() {
    const double u1 = 1.0 - uniform();  // (0, 1]
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
  }

  // Waiting time with the given mean (exponential).
  double exponential(double mean) { return -mean * std::log(1.0 - uniform()); }

  static constexpr double kPi = 3.14159265358979323846;

 private:
  uint64_t state_;
};

}  // namespace kalven6::emulator
