// The time of a replayed recording: its start (00:00:00.000 when unknown) at its first frame and
// 125 ms per frame after it, so a night replayed in seconds still reads as that night. A new clock
// from a later start takes over where the recording's bytes say they came later.
#pragma once

#include <cstdint>

#include "base/clock.h"
#include "base/local_instant.h"
#include "base/stream_rate.h"

namespace kalven6 {

class RecordingClock : public Clock {
 public:
  RecordingClock() = default;
  explicit RecordingClock(const LocalInstant& start) : start_(start) {}

  int64_t monotonicMs() const override { return frames_ * kFramePeriodMs; }
  int64_t wallMs() const override { return start_.utcMs + monotonicMs(); }
  int32_t timeOfDayMs() const override { return LocalMsOfDay({wallMs(), start_.utcOffsetS}); }

  const LocalInstant& start() const { return start_; }
  // One frame of the recording has gone by.
  void NextFrame() { ++frames_; }

 private:
  LocalInstant start_;
  int64_t frames_ = 0;
};

}  // namespace kalven6
