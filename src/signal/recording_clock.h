// The time of a replayed recording: 00:00:00.000 at its first frame and 125 ms per frame after
// it, so a night replayed in seconds still reads as a night.
#pragma once

#include <cstdint>

#include "base/clock.h"
#include "base/stream_rate.h"

namespace kalven6 {

class RecordingClock : public Clock {
 public:
  int64_t monotonicMs() const override { return frames_ * kFramePeriodMs; }
  int64_t wallMs() const override { return monotonicMs(); }
  int32_t timeOfDayMs() const override { return int32_t(monotonicMs() % 86'400'000); }

  // One frame of the recording has gone by.
  void NextFrame() { ++frames_; }

 private:
  int64_t frames_ = 0;
};

}  // namespace kalven6
