#include "scripted_wearer.h"

#include <algorithm>
#include <cmath>

namespace kalven6::emulator {

namespace {

// The first sample at or after `ms` from the night's first sample (62.5 ms apart).
int64_t FirstSampleAt(int64_t ms) {
  return (2 * ms + 124) / 125;
}

// How a stage breathes: the rate it settles to (above the wearer's resting rate), and how far the
// rate (Hz) and the relative depth wander from it (one standard deviation).
struct Breathing {
  double hzAboveRest;
  double hzSpread;
  double depthSpread;
};

Breathing BreathingOf(Stage stage) {
  switch (stage) {
    case Stage::Nrem:
      return {0.0, 0.004, 0.03};
    case Stage::Rem:
      return {0.04, 0.04, 0.25};
    case Stage::Wake:
      break;
  }
  return {0.05, 0.02, 0.12};
}

// Seconds over which the breathing rate and depth, the head's sway and the resting eyes return to
// their rest.
constexpr double kBreathRateReturnS = 20.0;
constexpr double kBreathDepthReturnS = 8.0;
constexpr double kSwayReturnS = 4.0;
constexpr double kSwaySpread = 0.03;  // about 1.7 degrees
constexpr double kEyeReturnS = 1.5;
// A mask worn through a night sits where the last movement left it: the skin's distance to the
// sensor changes with each movement (the posture's offset) and between movements only slowly and
// little (skin temperature, the strap settling), a fifth of the default wearer's free drift.
constexpr double kDriftScale = 0.2;

// One step of a quantity that returns to `rest` over `returnS` seconds and wanders about it with
// the standard deviation `spread` (an Ornstein-Uhlenbeck process sampled at the stream's rate).
double Wander(double value, double rest, double returnS, double spread, double gaussian) {
  const double k = 1.0 / (returnS * kRate);
  return value + (rest - value) * k + spread * std::sqrt(2.0 * k) * gaussian;
}

Vec Lerp(const Vec& from, const Vec& to, double p) {
  return {from[0] + (to[0] - from[0]) * p, from[1] + (to[1] - from[1]) * p,
          from[2] + (to[2] - from[2]) * p};
}

}  // namespace

ScriptedWearer::ScriptedWearer(uint64_t seed, NightScript night)
    : night_(std::move(night)), rng_(seed, 3) {
  for (double& phase : driftPhase_) phase = rng_.uniform(0.0, kTwoPi);
  breathPhase_ = rng_.uniform(0.0, kTwoPi);
  restingBreathHz_ = rng_.uniform(0.21, 0.25);
  breathHz_ = restingBreathHz_ + BreathingOf(Stage::Wake).hzAboveRest;
  pulsePhase_ = rng_.uniform(0.0, kTwoPi);
  pulseHz_ = rng_.uniform(0.95, 1.2);
  body_ = nextBody_ = Normalized(kPostures[rng_.below(kPostures.size())]);
  for (double& c : head_) c = rng_.uniform(-0.05, 0.05);
  nextHead_ = head_;
  proximityOffset_ = nextProximityOffset_ = rng_.uniform(-2000.0, 2000.0);
  movement_.start = -1;
  spanEndMs_ = night_.spans()[0].lengthMs;
  spanEnd_ = night_.spans().size() > 1 ? FirstSampleAt(spanEndMs_) : -1;
  enterStage(night_.spans()[0].stage);
}

void ScriptedWearer::enterStage(Stage stage) {
  const Stage was = stage_;
  stage_ = stage;
  const double t = double(n_) / kRate;
  saccadesLeft_ = 0;
  planCluster(t);
  if (stage == Stage::Nrem) nextTurn_ = n_ + int64_t(rng_.uniform(10.0, 40.0) * 60.0 * kRate);
  if (movement_.active(n_)) return;  // the next is planned under this stage when it ends
  if (stage == Stage::Wake && was != Stage::Wake && n_ > 0) {
    // Waking: mostly turning over, else lifting and turning the head.
    beginMovement(n_, 3.0, 8.0, 5000.0, rng_.chance(0.6) ? Change::Body : Change::Head);
  } else {
    planMovement(n_);
  }
}

void ScriptedWearer::planMovement(int64_t from) {
  switch (stage_) {
    case Stage::Wake:
      beginMovement(from + int64_t(rng_.exponential(10.0) * kRate), 1.0, 6.0, 4000.0,
                    rng_.chance(0.5) ? Change::Head : Change::None);
      return;
    case Stage::Nrem: {
      const int64_t small = from + int64_t(rng_.exponential(480.0) * kRate);
      if (small < nextTurn_) {
        beginMovement(small, 1.0, 3.0, 1500.0, Change::None);
      } else {
        beginMovement(std::max(nextTurn_, from), 3.0, 10.0, 6000.0, Change::Body);
      }
      return;
    }
    case Stage::Rem:
      beginMovement(from + int64_t(rng_.exponential(90.0) * kRate), 0.2, 0.5, 1200.0, Change::None);
      return;
  }
}

void ScriptedWearer::beginMovement(int64_t at, double minS, double maxS, double amplitude,
                                   Change change) {
  movement_.start = at;
  movement_.length = std::max<int64_t>(3, int64_t(rng_.uniform(minS, maxS) * kRate));
  for (size_t i = 0; i < moveHz_.size(); ++i) {
    moveHz_[i] = rng_.uniform(0.4, 3.0);
    movePhase_[i] = rng_.uniform(0.0, kTwoPi);
    for (double& a : moveAmp_[i]) a = rng_.uniform(-amplitude, amplitude);
  }
  moveProximityAmp_ = amplitude * rng_.uniform(0.3, 0.8);
  moveNoise_ = amplitude * 0.13;
  change_ = change;
  nextBody_ = body_;
  nextHead_ = head_;
  nextProximityOffset_ = proximityOffset_;
  if (change == Change::Body) {
    Vec next = kPostures[rng_.below(kPostures.size())];
    for (double& c : next) c += rng_.uniform(-0.1, 0.1);
    nextBody_ = Normalized(next);
    for (double& c : nextHead_) c = rng_.uniform(-0.05, 0.05);
    nextProximityOffset_ = rng_.uniform(-3000.0, 3000.0);
  } else if (change == Change::Head) {
    for (double& c : nextHead_) c = rng_.uniform(-0.35, 0.35);
    nextProximityOffset_ =
        std::clamp(proximityOffset_ + rng_.uniform(-600.0, 600.0), -3500.0, 3500.0);
  }
}

void ScriptedWearer::finishMovement() {
  body_ = nextBody_;
  head_ = nextHead_;
  proximityOffset_ = nextProximityOffset_;
  if (change_ == Change::Body && stage_ == Stage::Nrem)
    nextTurn_ = n_ + int64_t(rng_.uniform(10.0, 40.0) * 60.0 * kRate);
  planMovement(n_);
}

void ScriptedWearer::stepBreathing() {
  const Breathing b = BreathingOf(stage_);
  breathHz_ = Wander(breathHz_, restingBreathHz_ + b.hzAboveRest, kBreathRateReturnS, b.hzSpread,
                     rng_.gaussian());
  breathHz_ = std::clamp(breathHz_, 0.15, 0.45);
  breathDepth_ = std::clamp(
      Wander(breathDepth_, 1.0, kBreathDepthReturnS, b.depthSpread, rng_.gaussian()), 0.3, 1.8);
  breathPhase_ = std::fmod(breathPhase_ + kTwoPi * breathHz_ / kRate, kTwoPi);
  pulsePhase_ = std::fmod(pulsePhase_ + kTwoPi * pulseHz_ / kRate, kTwoPi);
}

void ScriptedWearer::stepSway() {
  // Asleep, the head rests where the sway left it.
  if (stage_ != Stage::Wake) return;
  for (double& c : sway_) c = Wander(c, 0.0, kSwayReturnS, kSwaySpread, rng_.gaussian());
}

void ScriptedWearer::planCluster(double from) {
  switch (stage_) {
    case Stage::Rem:
      nextSaccade_ = from + rng_.uniform(1.0, 5.0);
      return;
    case Stage::Wake:
      nextSaccade_ = from + rng_.uniform(2.0, 10.0);
      return;
    case Stage::Nrem:
      nextSaccade_ = -1.0;
      return;
  }
}

double ScriptedWearer::eyeAt(double t) {
  if (nextSaccade_ >= 0.0 && t >= nextSaccade_) {
    if (saccadesLeft_ == 0) {
      const bool rem = stage_ == Stage::Rem;
      saccadesLeft_ = rem ? 2 + int(rng_.below(4)) : 1 + int(rng_.below(3));
      eyeRange_ = rem ? rng_.uniform(500.0, 1500.0) : rng_.uniform(300.0, 1000.0);
    }
    saccadeFrom_ = eye_;
    saccadeTo_ = rng_.uniform(-eyeRange_, eyeRange_);
    saccadeStart_ = nextSaccade_;
    saccadeLength_ = rng_.uniform(0.05, 0.15);
    const double end = saccadeStart_ + saccadeLength_;
    if (--saccadesLeft_ > 0) {
      nextSaccade_ = end + rng_.uniform(0.15, 0.5);  // a fixation, then the next
    } else {
      planCluster(end);
    }
  }
  if (saccadeStart_ >= 0.0) {
    // The step may begin and end between two samples.
    const double p = std::clamp((t - saccadeStart_) / saccadeLength_, 0.0, 1.0);
    eye_ = saccadeFrom_ + (saccadeTo_ - saccadeFrom_) * p * p * (3.0 - 2.0 * p);
    if (p >= 1.0) saccadeStart_ = -1.0;
  } else if (saccadesLeft_ == 0) {
    eye_ -= eye_ / (kEyeReturnS * kRate);  // between clusters the eyes drift back to rest
  }
  return eye_;
}

double ScriptedWearer::proximityAt(double t) {
  const double p = movement_.active(n_) ? movement_.progress(n_) : 0.0;
  double value = ProximityDrift(t, driftPhase_, kDriftScale);
  value += proximityOffset_ + (nextProximityOffset_ - proximityOffset_) * p;
  value += BreathAmplitude(t) * breathDepth_ * BreathWave(breathPhase_);
  value += PulseWave(pulsePhase_);
  value += kProximityNoise * rng_.gaussian();
  value += eyeAt(t);
  if (movement_.active(n_)) {
    const double w = movement_.window(n_);
    const double s = double(n_ - movement_.start) / kRate;
    value += w * moveProximityAmp_ * std::sin(kTwoPi * moveHz_[0] * s + movePhase_[1]);
    value += w * 0.5 * moveNoise_ * rng_.gaussian();
  }
  return value;
}

Vec ScriptedWearer::accelerationAt() {
  const double p = movement_.active(n_) ? movement_.progress(n_) : 0.0;
  const Vec body = Lerp(body_, nextBody_, p);
  const Vec head = Lerp(head_, nextHead_, p);
  const Vec g = Normalized(
      {body[0] + head[0] + sway_[0], body[1] + head[1] + sway_[1], body[2] + head[2] + sway_[2]});
  const double breath = breathDepth_ * std::sin(breathPhase_);
  Vec a{};
  for (int i = 0; i < 3; ++i)
    a[i] = kOneG * g[i] + kBreathTilt[i] * breath + kAccelerationNoise * rng_.gaussian();
  if (movement_.active(n_)) {
    const double w = movement_.window(n_);
    const double s = double(n_ - movement_.start) / kRate;
    for (size_t k = 0; k < moveHz_.size(); ++k) {
      const double wave = std::sin(kTwoPi * moveHz_[k] * s + movePhase_[k]);
      for (int i = 0; i < 3; ++i) a[i] += w * moveAmp_[k][i] * wave;
    }
    for (int i = 0; i < 3; ++i) a[i] += w * moveNoise_ * rng_.gaussian();
  }
  return a;
}

WearerSample ScriptedWearer::Next() {
  const auto& spans = night_.spans();
  while (spanEnd_ >= 0 && n_ >= spanEnd_) {
    spanEndMs_ += spans[++span_].lengthMs;
    spanEnd_ = span_ + 1 < spans.size() ? FirstSampleAt(spanEndMs_) : -1;
    if (spans[span_].stage != stage_) enterStage(spans[span_].stage);
  }
  const double t = double(n_) / kRate;

  WearerSample sample;
  sample.proximity = ProximityCount(proximityAt(t));
  const Vec a = accelerationAt();
  sample.x = AccelerationCount(a[0]);
  sample.y = AccelerationCount(a[1]);
  sample.z = AccelerationCount(a[2]);

  stepBreathing();
  stepSway();
  ++n_;
  if (movement_.start >= 0 && n_ == movement_.start + movement_.length) finishMovement();
  return sample;
}

}  // namespace kalven6::emulator
