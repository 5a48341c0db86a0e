// The reconnect sequence `LinkAction` as a schedule of timed steps. The steps run on the window
// thread without blocking it: a wait only sets when the next step is due, and the owner calls
// RunDue when that time has come.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "connection/module_commands.h"
#include "link/module_link.h"

namespace kalven6 {

enum class LinkStepKind {
  Wait,            // pause `waitMs`
  Close,           // close the port
  Open,            // open the port unless it is open; a failure logs `failureLine` and why
  StopUnlessOpen,  // end the sequence here when the port is not open
  Send,            // send `command`
  Purge,           // the closing purge of the port's buffers (ModuleLink::ClosingPurge)
};

struct LinkStep {
  LinkStepKind kind;
  int waitMs = 0;
  ModuleCommand command = ModuleCommand::Reset;
  const char* failureLine = nullptr;
};

// The sequence with supervision on: open, reset the module, re-open, connect to ActionAddress,
// start the stream, purge. With supervision off: close and pause.
std::span<const LinkStep> LinkActionSteps(bool autoConnect);

class LinkActionRun {
 public:
  // Starts at `nowMs`, running the steps up to the first wait. False when it ended already.
  bool Start(std::span<const LinkStep> steps, int64_t nowMs, ModuleLink& link,
             const DeviceAddresses& addresses);
  // Runs the steps due at `nowMs`. False once the sequence has ended.
  bool RunDue(int64_t nowMs, ModuleLink& link, const DeviceAddresses& addresses);

  bool running() const { return running_; }
  // When the next step is due; none when the sequence is not running.
  std::optional<int64_t> dueAtMs() const;
  // The line of a failed opening since the last call ("Error COM open (1): <reason>"), once.
  std::optional<std::string> TakeFailure();

 private:
  std::span<const LinkStep> steps_;
  size_t next_ = 0;
  int64_t dueAtMs_ = 0;
  bool running_ = false;  // until the last step has run and the last pause has passed
  std::optional<std::string> failure_;
};

}  // namespace kalven6
