// Connection control and the link supervision. Every supervision tick (20 s, `Timer1`) looks at
// the lost-link flag and the byte rate: a lost link is reconnected with `LinkAction`, a silent one
// (a byte rate of exactly 0.0) is marked lost. The supervision switch `AutoConnect` is toggled by
// "Connect yes/no".
//
// `LinkAction` runs as timed steps (see link_action.h). While it runs the station holds its
// receive path, so what the module sends meanwhile stays in the port until the closing purge
// discards it (all but a connection reported after the stream-on write), and a supervision tick
// that comes meanwhile waits for its end.
//
// A sequence started by a tick that leaves the port closed leaves the link lost, and so does the
// loss of the port itself: the next tick tries again, so a port that comes back is streaming
// again within one supervision period (and the sequence).
//
// A silent link is marked lost at the first tick that finds the byte rate at 0.0 and reconnected
// at the next, so a device that never streams is tried again about every 44 s (two ticks and the
// sequence), each time after a "Reconnect(Speed=0)" line. A stream that flows is never reset: a
// tick that finds sample frames arriving after the latest mark of a lost link (a device that
// answered late, a link that came back by itself) withdraws the mark and logs
// "Reconnect withdrawn (<reason>): sample frames arrive" instead of reconnecting.
//
// The owner drives it with RunDue(now) at nextDueMs(); Start begins the ticks.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/periodic.h"
#include "connection/link_action.h"
#include "connection/link_status.h"
#include "device/device_address.h"
#include "link/module_link.h"

namespace kalven6 {

class Supervision {
 public:
  static constexpr int64_t kPeriodMs = 20000;  // Timer1
  // The byte rate written after a reconnection, so the same tick does not see a silent link.
  static constexpr double kGraceByteRate = 0.0001;
  // Sample frames this recent make a flowing stream.
  static constexpr int64_t kFlowingWithinMs = 2000;

  Supervision(ModuleLink& link, LinkStatus& status, const Clock& clock, DeviceAddresses addresses);

  const DeviceAddresses& addresses() const { return addresses_; }
  void setAddresses(const DeviceAddresses& addresses) { addresses_ = addresses; }

  bool AutoConnect() const { return AutoConnect_; }
  void ToggleAutoConnect() { AutoConnect_ = !AutoConnect_; }  // "Connect yes/no"
  void SetAutoConnect(bool on) { AutoConnect_ = on; }

  // Starts the supervision ticks at `nowMs`.
  void Start(int64_t nowMs) { ticks_.Start(nowMs); }
  // One supervision step (Timer1, and the hidden "1 раз в 20 сек").
  void SupervisionTick();
  // Starts the reconnect sequence ("Action"); false when one is already running.
  bool LinkAction();
  // Runs the sequence's steps and the tick that are due at `nowMs`.
  void RunDue(int64_t nowMs);
  // When RunDue next has work: a step of the sequence or the next tick.
  std::optional<int64_t> nextDueMs() const { return EarlierDue(run_.dueAtMs(), ticks_.dueAtMs()); }
  bool actionRunning() const { return run_.running(); }
  std::optional<int64_t> nextStepAtMs() const { return run_.dueAtMs(); }
  std::optional<int64_t> nextTickAtMs() const { return ticks_.dueAtMs(); }

  // The launch connect: open the port, connect to ConnectAddress, switch supervision on. Returns
  // whether the port opened (the caller reports a failure); supervision then keeps trying
  // through the reconnect sequence.
  bool ConnectOnLaunch();

  // The port went away (the adapter was unplugged, the module's end closed): logs `line` (what and
  // why) and "Reconnect(Port lost)", and marks the link lost.
  void PortLost(const std::string& line);

  // Sample frames arrived from the module port, and no mark of a lost link came with them.
  void StreamSeen();

  // A failure of the port (the sequence could not open it, the port was lost) in words, after
  // the status log has it: for the status bar.
  std::function<void(const std::string&)> onFailure;

 private:
  bool start(bool fromTick);
  void runSteps(int64_t nowMs);
  void finish();
  void reportFailure();
  bool streamFlowing(int64_t nowMs) const;

  ModuleLink& link_;
  LinkStatus& status_;
  const Clock& clock_;
  DeviceAddresses addresses_;
  bool AutoConnect_ = false;
  Periodic ticks_{kPeriodMs};
  LinkActionRun run_;
  bool startedByTick_ = false;
  bool tickDeferred_ = false;
  std::optional<int64_t> streamSeenAtMs_;
  uint32_t streamSeenAfterMarks_ = 0;  // lossMarks when the stream was last seen
};

}  // namespace kalven6
