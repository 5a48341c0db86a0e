// The one timer of the core's timed machines: a single-shot QTimer set for the moment the machines
// next want to run (on a ScaledClock, so a test can run them faster than real time), which then
// runs them with that moment's time. Whoever calls a machine in a way that may move its next run
// (a button, a received event) calls reschedule().
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/qt/scaled_clock.h"

namespace kalven6 {

class DueTimer : public QObject {
  Q_OBJECT
 public:
  using NextDue = std::function<std::optional<int64_t>()>;
  using RunDue = std::function<void(int64_t nowMs)>;

  DueTimer(const ScaledClock& clock, NextDue nextDue, RunDue runDue, QObject* parent = nullptr);

  // Sets the timer for the machines' next run (stops it when none is due).
  void reschedule();

 signals:
  // The machines have run: their state may show differently.
  void ran();

 private:
  void run();

  const ScaledClock& clock_;
  NextDue nextDue_;
  RunDue runDue_;
  QTimer timer_;
};

}  // namespace kalven6
