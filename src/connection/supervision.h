// Connection control and the link supervision. Every supervision tick (20 s) looks at the lost-link
// flag and the byte rate: a lost link is reconnected with `LinkAction`, a silent one (a byte rate
// of exactly 0.0) is marked lost. The supervision switch `AutoConnect` is toggled by
// "Connect yes/no".
//
// `LinkAction` runs as timed steps (see link_action.h) on an injected clock. While it runs the
// station holds its receive path, so what the module sends meanwhile stays in the port until the
// closing purge discards it (all but a connection reported after the stream-on write), and a
// supervision tick that comes meanwhile waits for its end.
//
// A sequence started by a tick that leaves the port closed leaves the link lost, and so does the
// loss of the port itself: the next tick tries again, so a port that comes back is streaming
// again within one supervision period (and the sequence).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "connection/link_action.h"
#include "connection/link_status.h"
#include "device/device_address.h"
#include "link/module_link.h"

namespace kalven6 {

class Supervision {
 public:
  // The byte rate written after a reconnection, so the same tick does not see a silent link.
  static constexpr double kGraceByteRate = 0.0001;

  Supervision(ModuleLink& link, LinkStatus& status, const Clock& clock, DeviceAddresses addresses);

  const DeviceAddresses& addresses() const { return addresses_; }
  void setAddresses(const DeviceAddresses& addresses) { addresses_ = addresses; }

  bool AutoConnect() const { return AutoConnect_; }
  void ToggleAutoConnect() { AutoConnect_ = !AutoConnect_; }  // "Connect yes/no"
  void SetAutoConnect(bool on) { AutoConnect_ = on; }

  // One supervision step (Timer1).
  void SupervisionTick();
  // Starts the reconnect sequence ("Action"); false when one is already running.
  bool LinkAction();
  // Runs the sequence's steps that are due now; the owner calls it at nextStepAtMs().
  void RunDue();
  bool actionRunning() const { return run_.running(); }
  std::optional<int64_t> nextStepAtMs() const { return run_.dueAtMs(); }

  // The launch connect: open the port, connect to ConnectAddress, switch supervision on. Returns
  // whether the port opened (the caller reports a failure); supervision then keeps trying
  // through the reconnect sequence.
  bool ConnectOnLaunch();

  // The port went away (the adapter was unplugged, the module's end closed): logs `line` (what and
  // why) and "Reconnect(Port lost)", and marks the link lost.
  void PortLost(const std::string& line);

  // Called when a sequence started by a tick has ended: the supervision timer restarts, so the
  // next tick comes a full period after the sequence.
  std::function<void()> onRestartTimer;
  // A failure of the port (the sequence could not open it, the port was lost) in words, after
  // the status log has it: for the status bar.
  std::function<void(const std::string&)> onFailure;

 private:
  bool start(bool fromTick);
  void finish();
  void reportFailure();

  ModuleLink& link_;
  LinkStatus& status_;
  const Clock& clock_;
  DeviceAddresses addresses_;
  bool AutoConnect_ = false;
  LinkActionRun run_;
  bool startedByTick_ = false;
  bool tickDeferred_ = false;
};

}  // namespace kalven6
