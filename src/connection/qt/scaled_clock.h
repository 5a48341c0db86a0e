// The clock of the connection timers: monotonic time from a QElapsedTimer, optionally running
// faster than real time (a test runs minutes of supervision in seconds).
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>

#include "base/clock.h"

namespace kalven6 {

class ScaledClock : public Clock {
 public:
  ScaledClock() { elapsed_.start(); }

  int64_t monotonicMs() const override { return base_ + elapsed_.elapsed() * scale_; }
  int64_t wallMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
  int32_t timeOfDayMs() const override { return QTime::currentTime().msecsSinceStartOfDay(); }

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
  QElapsedTimer elapsed_;
  int64_t base_ = 0;
  int scale_ = 1;
};

}  // namespace kalven6
