/*
 * Supplies the stateless waveforms, episode envelopes and count conversions that the wearer models
 * add together, so callers advance the phases and sample indexes themselves.
 */
#include "wearer_parts.h"

#include <algorithm>
#include <cmath>

namespace kalven6::emulator {

Vec Normalized(Vec v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0.0) return {0.0, 0.0, 1.0};
  return {v[0] / length, v[1] / length, v[2] / length};
}

int16_t AccelerationCount(double v) {
  const double clamped = std::clamp(v, -32768.0, 32767.0);
  const int32_t count = int32_t(std::lround(clamped));
  // Clearing the low four bits rounds down to a multiple of 16, below zero too: 100 becomes 96 and
  // -1 becomes -16.
  return int16_t(count & ~0xF);
}

uint16_t ProximityCount(double v) {
  return uint16_t(std::lround(std::clamp(v, 0.0, 65535.0)));
}

double ProximityDrift(double t, const std::array<double, 2>& phase, double scale) {
  return 30000.0 + scale * (4500.0 * std::sin(kTwoPi * t / 1380.0 + phase[0]) +
                            2000.0 * std::sin(kTwoPi * t / 517.0 + phase[1]));
}

double BreathAmplitude(double t) {
  return 140.0 * (1.0 + 0.25 * std::sin(kTwoPi * t / 240.0));
}

double BreathWave(double phase) {
  return std::sin(phase) + 0.25 * std::sin(2.0 * phase);
}

double PulseWave(double phase) {
  return 25.0 * std::sin(phase);
}

double Episode::window(int64_t n) const {
  // A length below 2 would make the divisor length - 1 zero or negative.
  if (!active(n) || length < 2) return 0.0;
  const double phase = double(n - start) / double(length - 1);
  return 0.5 - 0.5 * std::cos(kTwoPi * phase);
}

double Episode::progress(int64_t n) const {
  if (n < start) return 0.0;
  if (n >= start + length || length < 2) return 1.0;
  // Five samples give 0, 0.156, 0.5, 0.844 and 1, with no slope at either end.
  const double p = double(n - start) / double(length - 1);
  return p * p * (3.0 - 2.0 * p);
}

}  // namespace kalven6::emulator
