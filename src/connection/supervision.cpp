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
  const int64_t now = clock_.monotonicMs();
  LinkStatus& state = status_;
  if (streamFlowing(now)) {
    // A mark made before the stream began (a silent wait for a late connection) is withdrawn;
    // the throughput statistics measure the byte rate again from the next second.
    state.LinkLost = 0;
    return;
  }
  if (state.LinkLost == 1) {
    state.LinkLost = 0;
    // The grace rate written when the sequence ends keeps the silence test below from firing
    // in this tick.
    start(true);
    return;
  }
  if (state.ByteRate == 0.0 && !awaitingConnection(now)) {
    MarkLinkLost(state);
    link_.logs().LogEvent("Reconnect(Speed=0)");
  }
}

bool Supervision::streamFlowing(int64_t nowMs) const {
  return streamSeenAtMs_ && streamSeenAfterMarks_ == status_.lossMarks &&
         nowMs - *streamSeenAtMs_ <= kFlowingWithinMs;
}

bool Supervision::awaitingConnection(int64_t nowMs) const {
  return connectAskedAtMs_ && nowMs - *connectAskedAtMs_ < kConnectPatienceMs;
}

void Supervision::StreamSeen() {
  streamSeenAtMs_ = clock_.monotonicMs();
  streamSeenAfterMarks_ = status_.lossMarks;
  connectAskedAtMs_.reset();
}

bool Supervision::LinkAction() {
  if (actionRunning()) return false;
  start(false);
  return true;
}

bool Supervision::start(bool fromTick) {
  startedByTick_ = fromTick;
  connects_ = AutoConnect_;
  // The module's reset ends whatever connection it was making.
  connectAskedAtMs_.reset();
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
  MarkLinkLost(status_);
  link_.logs().LogEvent("Reconnect(Port lost)");
  if (onFailure) onFailure(line);
}

void Supervision::finish() {
  link_.ReleaseReceive();
  const int64_t now = clock_.monotonicMs();
  // A sequence that kept the port open has asked the device to connect.
  if (connects_ && link_.port().isOpen()) connectAskedAtMs_ = now;
  const bool byTick = startedByTick_;
  startedByTick_ = false;
  const bool deferred = tickDeferred_;
  tickDeferred_ = false;
  if (byTick) {
    // Not reconnected: the next tick tries again rather than waiting for the byte rate to fall.
    if (!link_.port().isOpen()) MarkLinkLost(status_);
    status_.ByteRate = kGraceByteRate;
    // The next tick comes a full period after the sequence; one that fell due meanwhile is
    // dropped.
    ticks_.Start(now);
  } else if (deferred) {
    SupervisionTick();
  }
}

bool Supervision::ConnectOnLaunch() {
  const bool open = link_.OpenPort();
  if (open) {
    SendModuleCommand(link_, ModuleCommand::ConnectManual, addresses_);
    connectAskedAtMs_ = clock_.monotonicMs();
  }
  AutoConnect_ = true;
  return open;
}

}  // namespace kalven6
