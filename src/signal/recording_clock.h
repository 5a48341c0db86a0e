// Time labels of a replayed recording: 00:00:00.000 at its first frame and 125 ms per frame after
// it (two samples at 16 samples per second), counted from the samples appended since the replay
// began, so a night replayed in seconds still reads as a night.
#pragma once

#include <cstdint>

#include "shell/clock.h"
#include "shell/station_state.h"

namespace kalven6 {

class RecordingClock : public Clock {
 public:
  explicit RecordingClock(const StationState& state)
      : state_(state), seenSamples_(state.GlobalDataLen) {}

  int64_t monotonicMs() const override { return elapsedMs(); }
  int64_t wallMs() const override { return elapsedMs(); }
  int32_t timeOfDayMs() const override { return int32_t(elapsedMs() % 86'400'000); }

 private:
  static constexpr int64_t kFrameMs = 125;
  // Counts the samples appended since the last reading. A count that went down (the chart was
  // cleared meanwhile) adds nothing: the recording's time goes on from where it was.
  int64_t elapsedMs() const {
    const int32_t now = state_.GlobalDataLen;
    if (now > seenSamples_) elapsedSamples_ += int64_t(now) - seenSamples_;
    seenSamples_ = now;
    return elapsedSamples_ / 2 * kFrameMs;
  }

  const StationState& state_;
  mutable int32_t seenSamples_;
  mutable int64_t elapsedSamples_ = 0;
};

}  // namespace kalven6
