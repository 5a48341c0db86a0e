/*
 * Builds a night sample by sample, summing slow trends, periodic waves, noise and two independent
 * kinds of episode that may overlap. Each call to Next reads the current state for proximity and
 * then acceleration, and only afterwards advances the phases and the sample index. An episode that
 * has just ended is replaced at once by a randomly timed successor. All randomness comes from one
 * generator, so adding, removing or reordering draws changes the samples a seed gives.
 */
#include "wearer_signal.h"

#include <algorithm>
#include <cmath>

namespace kalven6::emulator {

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
  // The wait is counted from `from`, so the start never lies before the next sample and Next
  // cannot step past it.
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
  // The same posture may be drawn again; the jitter then still leaves a slightly different
  // direction.
  std::array<double, 3> next = kPostures[rng_.below(kPostures.size())];
  for (double& c : next) c += rng_.uniform(-0.1, 0.1);
  nextPosture_ = Normalized(next);
  nextPostureOffset_ = rng_.uniform(-3000.0, 3000.0);
}

double SleepingWearer::proximityAt(double t) {
  double value = ProximityDrift(t, driftPhase_);

  // Until the movement ends the old offset stays in place and only the blend moves, from the old
  // value to the new one.
  const double posture =
      movement_.active(n_) && postureChange_
          ? postureOffset_ + (nextPostureOffset_ - postureOffset_) * movement_.progress(n_)
          : postureOffset_;
  value += posture;

  value += BreathAmplitude(t) * BreathWave(breathPhase_);
  value += PulseWave(pulsePhase_);
  value += kProximityNoise * rng_.gaussian();

  // Both the window and the sine start at zero, so a burst joins the baseline without a step.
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
  return value;
}

Vec SleepingWearer::accelerationAt() {
  Vec g = posture_;
  if (movement_.active(n_) && postureChange_) {
    const double p = movement_.progress(n_);
    for (int i = 0; i < 3; ++i) g[i] = posture_[i] + (nextPosture_[i] - posture_[i]) * p;
    // Blending directions shortens the vector: halfway from one side to the other it has about a
    // quarter of its length, so without this gravity would seem to fade during a turn.
    g = Normalized(g);
  }
  Vec a{};
  const double breath = std::sin(breathPhase_);
  for (int i = 0; i < 3; ++i)
    a[i] = kOneG * g[i] + kBreathTilt[i] * breath + kAccelerationNoise * rng_.gaussian();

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
  // The target must be drawn before the movement's first sample, since both signals blend towards
  // it.
  if (n_ == movement_.start && postureChange_) beginPosture();
  const double t = double(n_) / kRate;

  WearerSample sample;
  sample.proximity = ProximityCount(proximityAt(t));
  const Vec a = accelerationAt();
  sample.x = AccelerationCount(a[0]);
  sample.y = AccelerationCount(a[1]);
  sample.z = AccelerationCount(a[2]);

  breathHz_ = std::clamp(breathHz_ + 0.0005 * rng_.gaussian(), 0.2, 0.3);
  // Adding up phase steps keeps the wave continuous while the rate wanders; at 0.25 Hz and 16
  // samples per second, one breath takes 64 samples.
  breathPhase_ = std::fmod(breathPhase_ + kTwoPi * breathHz_ / kRate, kTwoPi);
  pulsePhase_ = std::fmod(pulsePhase_ + kTwoPi * pulseHz_ / kRate, kTwoPi);

  ++n_;
  // The index has already moved on, so this is the first sample after the movement. Its last
  // sample had progress 1, so adopting the new posture here causes no jump.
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
