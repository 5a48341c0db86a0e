// What every wearer model shares: how the sensors turn the body's state into counts (VCNL4010
// proximity counts; LIS3DH acceleration, 12-bit left-justified, 1 g = 16384 counts), the resting
// postures, the slow drift of the proximity baseline, breathing and pulse, and the windowed
// episode that shapes a movement or a burst.
#pragma once

#include <array>
#include <cstdint>

#include "base/stream_rate.h"
#include "random_source.h"

namespace kalven6::emulator {

using Vec = std::array<double, 3>;

struct WearerSample {
  uint16_t proximity = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
};

inline constexpr double kOneG = 16384.0;
inline constexpr double kTwoPi = 2.0 * RandomSource::kPi;
inline constexpr double kRate = kSamplesPerSecond;

// Resting directions of gravity in the sensor's axes: on the back, on either side, face down,
// half turned.
inline constexpr std::array<Vec, 5> kPostures = {{
    {0.10, -0.15, 0.98},
    {-0.95, -0.10, 0.25},
    {0.96, -0.12, 0.20},
    {-0.05, -0.20, -0.97},
    {-0.60, -0.15, 0.78},
}};

// The chest rises and falls: the small tilt of the head at the top of a breath, in counts.
inline constexpr Vec kBreathTilt = {40.0, 25.0, -30.0};
// Noise of the sensors, one standard deviation in counts.
inline constexpr double kProximityNoise = 15.0;
inline constexpr double kAccelerationNoise = 24.0;

Vec Normalized(Vec v);

// The sensor delivers 12 significant bits, left-justified in 16.
int16_t AccelerationCount(double v);
// The proximity count, clamped to the sensor's 16 bits.
uint16_t ProximityCount(double v);

// Minutes-long changes of skin distance and temperature: the proximity baseline at `t` seconds,
// its swings `scale` times the default wearer's.
double ProximityDrift(double t, const std::array<double, 2>& phase, double scale = 1.0);
// The breath's proximity amplitude at `t` seconds, swaying over minutes.
double BreathAmplitude(double t);
// One breath, slightly asymmetric, at `phase` (radians).
double BreathWave(double phase);
// The pulse's trace in the proximity at `phase` (radians).
double PulseWave(double phase);

// A windowed oscillation: one movement episode or proximity burst, in samples.
struct Episode {
  int64_t start = 0;
  int64_t length = 0;
  bool active(int64_t n) const { return n >= start && n < start + length; }
  // 0 outside, rising to 1 in the middle and back (Hann window).
  double window(int64_t n) const;
  // 0 before, 1 after, smooth in between.
  double progress(int64_t n) const;
};

}  // namespace kalven6::emulator
