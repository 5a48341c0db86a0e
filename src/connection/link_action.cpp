/*
 * Plays a table of steps against the module's port without sleeping. A wait only moves the due
 * time, which ends the loop, and the owner calls RunDue again at dueAtMs(). Start rewinds to the
 * first step and runs everything before the first wait. The text of a failed opening stays until
 * TakeFailure collects it, and a later failure replaces it.
 */
#include "connection/link_action.h"

#include <array>
#include <utility>

namespace kalven6 {

namespace {

using K = LinkStepKind;

// The waits add up to 4400 ms when no timer is late. Each opening is followed by a stop step, so a
// command is sent only after a check that the port is open.
constexpr std::array<LinkStep, 15> kOnSteps = {{
    {K::Open, 0, ModuleCommand::Reset, "Error COM open (1)"},
    {K::Wait, 200},
    {K::StopUnlessOpen},
    {K::Send, 0, ModuleCommand::Reset},
    {K::Wait, 200},
    {K::Close},
    {K::Wait, 1500},
    {K::Open, 0, ModuleCommand::Reset, "Error COM open (2)"},
    {K::StopUnlessOpen},
    {K::Wait, 1000},
    {K::Send, 0, ModuleCommand::ConnectAction},
    {K::Wait, 1000},
    {K::Send, 0, ModuleCommand::DataConfigStream},
    {K::Wait, 500},
    {K::Purge},
}};

constexpr std::array<LinkStep, 2> kOffSteps = {{
    {K::Close},
    {K::Wait, 500},
}};

}  // namespace

std::span<const LinkStep> LinkActionSteps(bool autoConnect) {
  if (autoConnect) return kOnSteps;
  return kOffSteps;
}

bool LinkActionRun::Start(std::span<const LinkStep> steps, int64_t nowMs, ModuleLink& link,
                          const DeviceAddresses& addresses) {
  steps_ = steps;
  next_ = 0;
  dueAtMs_ = nowMs;
  running_ = true;
  return RunDue(nowMs, link, addresses);
}

bool LinkActionRun::RunDue(int64_t nowMs, ModuleLink& link, const DeviceAddresses& addresses) {
  SerialPort& port = link.port();
  while (next_ < steps_.size() && nowMs >= dueAtMs_) {
    // The index moves on before the step runs, so a wait resumes at the step after it and a stop
    // can overwrite the index.
    const LinkStep& step = steps_[next_++];
    switch (step.kind) {
      case K::Wait:
        // Measured from when the step ran, so a late timer never shortens a pause.
        dueAtMs_ = nowMs + step.waitMs;
        break;
      case K::Close:
        port.close();
        break;
      case K::Open:
        if (!link.OpenPort()) {
          failure_ = std::string(step.failureLine) + ": " + link.openError();
          link.logs().LogEvent(*failure_);
        }
        break;
      case K::StopUnlessOpen:
        // Jumping past the end with the due time at now makes running_ false in this same call.
        if (!port.isOpen()) {
          next_ = steps_.size();
          dueAtMs_ = nowMs;
        }
        break;
      case K::Send:
        if (step.command == ModuleCommand::DataConfigStream) link.MarkStreamRequest();
        SendModuleCommand(link, step.command, addresses);
        break;
      case K::Purge:
        link.ClosingPurge();
        break;
    }
  }
  // A final wait still counts as running: the off sequence closes the port at 0 ms and ends at the
  // first call from 500 ms on.
  running_ = next_ < steps_.size() || nowMs < dueAtMs_;
  return running_;
}

std::optional<std::string> LinkActionRun::TakeFailure() {
  return std::exchange(failure_, std::nullopt);
}

std::optional<int64_t> LinkActionRun::dueAtMs() const {
  if (!running()) return std::nullopt;
  return dueAtMs_;
}

}  // namespace kalven6
