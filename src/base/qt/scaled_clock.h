// The station's clock: monotonic time from a QElapsedTimer, optionally running faster than real
// time (a test runs minutes of supervision in seconds). The time of day labels
// every received frame, a thousand a second in a flood: it is the wall clock plus the local
// offset from UTC, and the offset (a time-zone lookup) is taken again once a second only, so a
// change of daylight-saving time shows within a second.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "base/clock.h"

namespace kalven6 {

class ScaledClock : public Clock {
 public:
  // `wallNow` reads the wall clock in milliseconds since the epoch (tests pass their own).
  explicit ScaledClock(std::function<int64_t()> wallNow = &QDateTime::currentMSecsSinceEpoch)
      : wallNow_(std::move(wallNow)) {
    elapsed_.start();
  }

  int64_t monotonicMs() const override { return base_ + elapsed_.elapsed() * scale_; }
  int64_t wallMs() const override { return wallNow_(); }
  int32_t timeOfDayMs() const override {
    const int64_t now = wallMs();
    if (!offsetTakenAt_ || now < *offsetTakenAt_ || now - *offsetTakenAt_ >= kOffsetRecheckMs) {
      offsetMs_ = int64_t(QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc()) * 1000;
      offsetTakenAt_ = now;
    }
    constexpr int64_t kDayMs = 86'400'000;
    return int32_t(((now + offsetMs_) % kDayMs + kDayMs) % kDayMs);
  }

  int scale() const { return scale_; }
  // From now on `scale` clock milliseconds pass per real millisecond.
  void setScale(int scale) {
    base_ = monotonicMs();
    elapsed_.restart();
    scale_ = scale < 1 ? 1 : scale;
  }
  // Real milliseconds until the clock reads `atMs` (rounded up, never negative).
  int realMsUntil(int64_t atMs) const {
    const int64_t left = atMs - monotonicMs();
    return left <= 0 ? 0 : int((left + scale_ - 1) / scale_);
  }

 private:
  static constexpr int64_t kOffsetRecheckMs = 1000;

  std::function<int64_t()> wallNow_;
  QElapsedTimer elapsed_;
  int64_t base_ = 0;
  int scale_ = 1;
  mutable int64_t offsetMs_ = 0;
  mutable std::optional<int64_t> offsetTakenAt_;
};

}  // namespace kalven6
