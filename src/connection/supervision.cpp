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
  if (state.LinkLost == 1) {
    state.LinkLost = 0;
    // The grace rate written when the sequence ends keeps the silence test below from firing
    // in this tick.
    start(true);
    return;
  }
  if (state.ByteRate == 0.0) {
    state.LinkLost = 1;
    link_.logs().LogEvent("Reconnect(Speed=0)");
  }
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

void Supervision::RunDue() {
  if (!actionRunning()) return;
  const bool running = run_.RunDue(clock_.monotonicMs(), link_, addresses_);
  reportFailure();
  if (!running) finish();
}

void Supervision::reportFailure() {
  if (std::optional<std::string> line = run_.TakeFailure(); line && onFailure) onFailure(*line);
}

void Supervision::PortLost(const std::string& line) {
  link_.logs().LogEvent(line);
  status_.LinkLost = 1;
  link_.logs().LogEvent("Reconnect(Port lost)");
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
    if (!link_.port().isOpen()) status_.LinkLost = 1;
    status_.ByteRate = kGraceByteRate;
    // Restarting the timer also drops a tick that fell due during the sequence.
    if (onRestartTimer) onRestartTimer();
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
