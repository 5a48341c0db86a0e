#include "connection/supervision.h"

namespace kalven6 {

Supervision::Supervision(ModuleLink& link, LinkStatus& status, const Clock& clock,
                         DeviceAddresses addresses)
    : link_(link), status_(status), clock_(clock), addresses_(addresses) {}

void Supervision::SupervisionTick() {
  if (actionRunning()) {
    tickDeferred_ = true;
    return;
  }
  if (!AutoConnect_) return;
  LinkStatus& state = status_;
  if (streamFlowing(clock_.monotonicMs())) {
    // Sample frames came after the latest mark: the stream has begun (again), and the sequence
    // would only cut it. The log says why the reconnection it announced does not follow; the
    // throughput statistics measure the byte rate again from the next second.
    if (state.LinkLost == 1) {
      state.LinkLost = 0;
      link_.logs().LogEvent("Reconnect withdrawn (" + state.lossReason + "): sample frames arrive");
    }
    return;
  }
  if (state.LinkLost == 1) {
    state.LinkLost = 0;
    // The grace rate written when the sequence ends keeps the silence test below from firing
    // in this tick.
    start(true);
    return;
  }
  if (state.ByteRate == 0.0) AnnounceLinkLost(state, link_.logs(), "Speed=0");
}

bool Supervision::streamFlowing(int64_t nowMs) const {
  return streamSeenAtMs_ && streamSeenAfterMarks_ == status_.lossMarks &&
         nowMs - *streamSeenAtMs_ <= kFlowingWithinMs;
}

void Supervision::StreamSeen() {
  streamSeenAtMs_ = clock_.monotonicMs();
  streamSeenAfterMarks_ = status_.lossMarks;
}

bool Supervision::LinkAction() {
  if (actionRunning()) return false;
  start(false);
  return true;
}

bool Supervision::start(bool fromTick) {
  startedByTick_ = fromTick;
  link_.HoldReceive();
  const bool running =
      run_.Start(LinkActionSteps(AutoConnect_), clock_.monotonicMs(), link_, addresses_);
  reportFailure();
  if (!running) finish();
  return running;
}

void Supervision::RunDue(int64_t nowMs) {
  runSteps(nowMs);
  if (ticks_.TakeDue(nowMs)) SupervisionTick();
}

void Supervision::runSteps(int64_t nowMs) {
  if (!actionRunning()) return;
  const bool running = run_.RunDue(nowMs, link_, addresses_);
  reportFailure();
  if (!running) finish();
}

void Supervision::reportFailure() {
  if (std::optional<std::string> line = run_.TakeFailure(); line && onFailure) onFailure(*line);
}

void Supervision::PortLost(const std::string& line) {
  link_.logs().LogEvent(line);
  AnnounceLinkLost(status_, link_.logs(), "Port lost");
  if (onFailure) onFailure(line);
}

void Supervision::finish() {
  link_.ReleaseReceive();
  const bool byTick = startedByTick_;
  startedByTick_ = false;
  const bool deferred = tickDeferred_;
  tickDeferred_ = false;
  if (byTick) {
    // Not reconnected: the next tick tries again rather than waiting for the byte rate to fall.
    if (!link_.port().isOpen()) MarkLinkLost(status_, "port not open");
    status_.ByteRate = kGraceByteRate;
    // The next tick comes a full period after the sequence; one that fell due meanwhile is
    // dropped.
    ticks_.Start(clock_.monotonicMs());
  } else if (deferred) {
    SupervisionTick();
  }
}

bool Supervision::ConnectOnLaunch() {
  const bool open = link_.OpenPort();
  if (open) SendModuleCommand(link_, ModuleCommand::ConnectManual, addresses_);
  AutoConnect_ = true;
  return open;
}

}  // namespace kalven6
