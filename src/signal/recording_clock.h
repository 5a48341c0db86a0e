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
      : state_(state), startSamples_(state.GlobalDataLen) {}

  int64_t monotonicMs() const override { return elapsedMs(); }
  int64_t wallMs() const override { return elapsedMs(); }
  int32_t timeOfDayMs() const override { return int32_t(elapsedMs() % 86'400'000); }

 private:
  static constexpr int64_t kFrameMs = 125;
  int64_t elapsedMs() const { return int64_t(state_.GlobalDataLen - startSamples_) / 2 * kFrameMs; }

  const StationState& state_;
  int32_t startSamples_;
};

}  // namespace kalven6
