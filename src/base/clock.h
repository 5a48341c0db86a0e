// Time as the core receives it: callers pass a Clock, tests pass a fake one.
#pragma once

#include <cstdint>

namespace kalven6 {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds, for timing.
  virtual int64_t monotonicMs() const = 0;
  // Wall-clock milliseconds since the epoch, for elapsed spans that cross midnight.
  virtual int64_t wallMs() const = 0;
  // Local time of day in milliseconds (0 .. 86'399'999), for labels.
  virtual int32_t timeOfDayMs() const = 0;
};

// A clock that tests and tools set by hand.
class ManualClock : public Clock {
 public:
  int64_t monotonicMs() const override { return monotonic_; }
  int64_t wallMs() const override { return wall_; }
  int32_t timeOfDayMs() const override { return timeOfDay_; }

  void advance(int64_t ms) {
    monotonic_ += ms;
    wall_ += ms;
    timeOfDay_ = int32_t((timeOfDay_ + ms) % 86'400'000);
  }
  void setTimeOfDay(int32_t ms) { timeOfDay_ = ms; }
  // The wall clock reads `utcMs`, and the time of day is the local time there with this offset.
  void setWall(int64_t utcMs, int32_t utcOffsetS) {
    wall_ = utcMs;
    constexpr int64_t kDayMs = 86'400'000;
    timeOfDay_ = int32_t(((utcMs + int64_t(utcOffsetS) * 1000) % kDayMs + kDayMs) % kDayMs);
  }

 private:
  int64_t monotonic_ = 0;
  int64_t wall_ = 0;
  int32_t timeOfDay_ = 0;
};

}  // namespace kalven6
