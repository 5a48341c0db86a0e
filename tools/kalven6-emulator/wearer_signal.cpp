#include "wearer_signal.h"

#include <algorithm>
#include <cmath>

#include "base/stream_rate.h"

namespace kalven6::emulator {

namespace {

constexpr double kTwoPi = 2.0 * RandomSource::kPi;
constexpr double kRate = kSamplesPerSecond;

// Resting directions of gravity in the sensor's axes: on the back, on either side, face down,
// half turned.
constexpr std::array<std::array<double, 3>, 5> kPostures = {{
    {0.10, -0.15, 0.98},
    {-0.95, -0.10, 0.25},
    {0.96, -0.12, 0.20},
    {-0.05, -0.20, -0.97},
    {-0.60, -0.15, 0.78},
}};

std::array<double, 3> Normalized(std::array<double, 3> v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0.0) return {0.0, 0.0, 1.0};
  return {v[0] / length, v[1] / length, v[2] / length};
}

// The sensor delivers 12 significant bits, left-justified in 16.
int16_t AccelerationCount(double v) {
  const double clamped = std::clamp(v, -32768.0, 32767.0);
  const int32_t count = int32_t(std::lround(clamped));
  return int16_t(count & ~0xF);
}

}  // namespace

double SleepingWearer::Episode::window(int64_t n) const {
  if (!active(n) || length < 2) return 0.0;
  const double phase = double(n - start) / double(length - 1);
  return 0.5 - 0.5 * std::cos(kTwoPi * phase);
}

double SleepingWearer::Episode::progress(int64_t n) const {
  if (n < start) return 0.0;
  if (n >= start + length || length < 2) return 1.0;
  const double p = double(n - start) / double(length - 1);
  return p * p * (3.0 - 2.0 * p);
}

SleepingWearer::SleepingWearer(uint64_t seed) : rng_(seed, 1) {
  for (double& phase : driftPhase_) phase = rng_.uniform(0.0, kTwoPi);
  breathPhase_ = rng_.uniform(0.0, kTwoPi);
  breathHz_ = rng_.uniform(0.22, 0.28);
  pulsePhase_ = rng_.uniform(0.0, kTwoPi);
  pulseHz_ = rng_.uniform(0.95, 1.2);
  posture_ = Normalized(kPostures[rng_.below(kPostures.size())]);
  nextPosture_ = posture_;
  postureOffset_ = rng_.uniform(-2000.0, 2000.0);
  nextPostureOffset_ = postureOffset_;
  // The first minute is quiet, as after falling asleep.
  planMovement(int64_t(60 * kRate));
  planBurst(int64_t(30 * kRate));
}

void SleepingWearer::planMovement(int64_t from) {
  movement_.start = from + int64_t(rng_.exponential(300.0) * kRate);
  movement_.length = int64_t(rng_.uniform(2.0, 10.0) * kRate);
  for (size_t i = 0; i < moveHz_.size(); ++i) {
    moveHz_[i] = rng_.uniform(0.4, 3.0);
    movePhase_[i] = rng_.uniform(0.0, kTwoPi);
    for (double& a : moveAmp_[i]) a = rng_.uniform(-6000.0, 6000.0);
  }
  moveProximityAmp_ = rng_.uniform(1500.0, 5000.0);
  postureChange_ = rng_.chance(0.4);
}

void SleepingWearer::planBurst(int64_t from) {
  burst_.start = from + int64_t(rng_.exponential(180.0) * kRate);
  burst_.length = int64_t(rng_.uniform(2.0, 8.0) * kRate);
  burstHz_ = rng_.uniform(1.5, 3.0);
  burstAmp_ = rng_.uniform(500.0, 1500.0);
}

void SleepingWearer::beginPosture() {
  std::array<double, 3> next = kPostures[rng_.below(kPostures.size())];
  for (double& c : next) c += rng_.uniform(-0.1, 0.1);
  nextPosture_ = Normalized(next);
  nextPostureOffset_ = rng_.uniform(-3000.0, 3000.0);
}

double SleepingWearer::proximityAt(double t) {
  // Slow drift: minutes-long changes of skin distance and temperature.
  double value = 30000.0 + 4500.0 * std::sin(kTwoPi * t / 1380.0 + driftPhase_[0]) +
                 2000.0 * std::sin(kTwoPi * t / 517.0 + driftPhase_[1]);

  const double posture =
      movement_.active(n_) && postureChange_
          ? postureOffset_ + (nextPostureOffset_ - postureOffset_) * movement_.progress(n_)
          : postureOffset_;
  value += posture;

  // Breathing: slightly asymmetric, amplitude swaying over minutes.
  const double breathAmp = 140.0 * (1.0 + 0.25 * std::sin(kTwoPi * t / 240.0));
  value += breathAmp * (std::sin(breathPhase_) + 0.25 * std::sin(2.0 * breathPhase_));
  value += 25.0 * std::sin(pulsePhase_);
  value += 15.0 * rng_.gaussian();

  if (burst_.active(n_)) {
    value += burstAmp_ * burst_.window(n_) *
             std::sin(kTwoPi * burstHz_ * double(n_ - burst_.start) / kRate);
  }
  if (movement_.active(n_)) {
    const double w = movement_.window(n_);
    const double s = double(n_ - movement_.start) / kRate;
    value += w * moveProximityAmp_ * std::sin(kTwoPi * moveHz_[0] * s + movePhase_[1]);
    value += w * 400.0 * rng_.gaussian();
  }
  return std::clamp(value, 0.0, 65535.0);
}

SleepingWearer::Vec SleepingWearer::accelerationAt() {
  Vec g = posture_;
  if (movement_.active(n_) && postureChange_) {
    const double p = movement_.progress(n_);
    for (int i = 0; i < 3; ++i) g[i] = posture_[i] + (nextPosture_[i] - posture_[i]) * p;
    g = Normalized(g);
  }
  Vec a{};
  // The chest rises and falls: a small tilt with each breath.
  const double breath = std::sin(breathPhase_);
  const Vec breathTilt = {40.0, 25.0, -30.0};
  for (int i = 0; i < 3; ++i) a[i] = kOneG * g[i] + breathTilt[i] * breath + 24.0 * rng_.gaussian();

  if (movement_.active(n_)) {
    const double w = movement_.window(n_);
    const double s = double(n_ - movement_.start) / kRate;
    for (size_t k = 0; k < moveHz_.size(); ++k) {
      const double wave = std::sin(kTwoPi * moveHz_[k] * s + movePhase_[k]);
      for (int i = 0; i < 3; ++i) a[i] += w * moveAmp_[k][i] * wave;
    }
    for (int i = 0; i < 3; ++i) a[i] += w * 800.0 * rng_.gaussian();
  }
  return a;
}

WearerSample SleepingWearer::Next() {
  if (n_ == movement_.start && postureChange_) beginPosture();
  const double t = double(n_) / kRate;

  WearerSample sample;
  sample.proximity = uint16_t(std::lround(proximityAt(t)));
  const Vec a = accelerationAt();
  sample.x = AccelerationCount(a[0]);
  sample.y = AccelerationCount(a[1]);
  sample.z = AccelerationCount(a[2]);

  breathHz_ = std::clamp(breathHz_ + 0.0005 * rng_.gaussian(), 0.2, 0.3);
  breathPhase_ = std::fmod(breathPhase_ + kTwoPi * breathHz_ / kRate, kTwoPi);
  pulsePhase_ = std::fmod(pulsePhase_ + kTwoPi * pulseHz_ / kRate, kTwoPi);

  ++n_;
  if (n_ == movement_.start + movement_.length) {
    if (postureChange_) {
      posture_ = nextPosture_;
      postureOffset_ = nextPostureOffset_;
    }
    planMovement(n_);
  }
  if (n_ == burst_.start + burst_.length) planBurst(n_);
  return sample;
}

}  // namespace kalven6::emulator
