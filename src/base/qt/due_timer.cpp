/*
 * Keeps a single-shot timer set for the next due time, asking for that time afresh after each run.
 */
#include "base/qt/due_timer.h"

namespace kalven6 {

DueTimer::DueTimer(const ScaledClock& clock, NextDue nextDue, RunDue runDue, QObject* parent)
    : QObject(parent), clock_(clock), nextDue_(std::move(nextDue)), runDue_(std::move(runDue)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &DueTimer::run);
}

void DueTimer::reschedule() {
  if (const std::optional<int64_t> at = nextDue_()) {
    // A time already past gives 0 ms, so the run still comes from the event loop.
    timer_.start(clock_.realMsUntil(*at));
  } else {
    timer_.stop();
  }
}

void DueTimer::run() {
  runDue_(clock_.monotonicMs());
  reschedule();
  emit ran();
}

}  // namespace kalven6
