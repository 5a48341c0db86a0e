// The signals of a wearer who lives through a scripted night (night_script.h), as the device's
// sensors would measure them, 16 samples per second, with the sensors, drift, breathing and pulse
// of every wearer (wearer_parts.h). What each stage does to the body:
//  - wake: the head is never quite still (a slow sway of a degree or two) and moves several times a
//    minute (movement episodes of 1-6 s, half of them turning the head to a new direction); the
//    eyes make a few saccades every few seconds; breathing a little fast and uneven. Waking from
//    sleep begins with a movement, mostly turning over.
//  - non-REM sleep: the head is still, turns over every 10-40 minutes and makes a small movement
//    now and then (every 8 minutes on average); breathing slow and regular; the eyes rest.
//  - REM sleep: the body is still (atonia): no posture changes, only the odd twitch of a fraction
//    of a second that leaves the posture as it was; the eyes make clusters of saccades (every 1-5
//    s, 2-5 saccades of 50-150 ms each, a fast step of the proximity); breathing less regular in
//    rate and depth.
// The same seed and script give the same samples.
#pragma once

#include <array>
#include <cstdint>

#include "night_script.h"
#include "random_source.h"
#include "wearer_parts.h"

namespace kalven6::emulator {

class ScriptedWearer {
 public:
  ScriptedWearer(uint64_t seed, NightScript night);

  // The next sample in time order.
  WearerSample Next();

 private:
  // What a movement episode does besides shaking the head.
  enum class Change : uint8_t { None, Head, Body };

  void enterStage(Stage stage);
  void planMovement(int64_t from);
  void beginMovement(int64_t at, double minS, double maxS, double amplitude, Change change);
  void finishMovement();
  void stepBreathing();
  void stepSway();
  double eyeAt(double t);
  void planCluster(double from);
  double proximityAt(double t);
  Vec accelerationAt();

  NightScript night_;
  RandomSource rng_;
  int64_t n_ = 0;  // index of the next sample
  Stage stage_ = Stage::Wake;
  size_t span_ = 0;        // the script's span of the next sample
  int64_t spanEndMs_ = 0;  // where it ends
  int64_t spanEnd_ = 0;    // the first sample after it (-1 for the last: it goes on)
  int64_t nextTurn_ = 0;   // sample of the next posture change in non-REM sleep

  std::array<double, 2> driftPhase_{};
  double breathPhase_ = 0.0;
  double breathHz_ = 0.25;
  double breathDepth_ = 1.0;  // the breath's amplitude, relative
  double restingBreathHz_ = 0.23;
  double pulsePhase_ = 0.0;
  double pulseHz_ = 1.1;

  Episode movement_;
  Change change_ = Change::None;
  std::array<double, 3> moveHz_{};
  std::array<Vec, 3> moveAmp_{};
  std::array<double, 3> movePhase_{};
  double moveProximityAmp_ = 0.0;
  double moveNoise_ = 0.0;

  // The direction of gravity is that of body + head + sway; each blends from its value before a
  // movement to its value after it.
  Vec body_{}, nextBody_{};
  Vec head_{}, nextHead_{};
  Vec sway_{};
  double proximityOffset_ = 0.0, nextProximityOffset_ = 0.0;

  // The eyes: their position in proximity counts, and the saccade under way or next.
  double eye_ = 0.0;
  double saccadeFrom_ = 0.0, saccadeTo_ = 0.0;
  double saccadeStart_ = -1.0, saccadeLength_ = 0.1;  // seconds
  double nextSaccade_ = -1.0;                         // seconds; negative: none planned
  int saccadesLeft_ = 0;                              // in the cluster under way
  double eyeRange_ = 1000.0;
};

}  // namespace kalven6::emulator
