/*
 * Drives the supervision on a clock moved by hand and compares a time-stamped trace of port calls
 * with the expected sequence. An action sets a next step time, RunDue carries the step out, and
 * RunSequence repeats this until no step is left. Ticks, toggles, lost ports and received packets
 * act on the same LinkStatus, whose LinkLost and ByteRate decide whether a tick starts an action.
 * Parameterized tests cover the state table and the moment at which the device reports its
 * connection.
 */
#include "connection/supervision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/hex.h"
#include "handled_line.h"
#include "status_lines.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

// A fake port that writes a trace of what happens to it, stamped with the clock's time.
class TracingPort : public testing::FakeSerialPort {
 public:
  // Keeps a reference to the clock, which must therefore outlive the port.
  explicit TracingPort(const Clock& clock) : clock_(clock) {}
  std::vector<std::string> trace;

  bool open() override {
    // The real result is needed first, as a failed open is traced under another name.
    const bool ok = FakeSerialPort::open();
    note(ok ? "open" : "open failed");
    return ok;
  }
  void close() override {
    // Asked before the base class closes the port; closing one that is already closed leaves no
    // trace line.
    if (isOpen()) note("close");
    FakeSerialPort::close();
  }
  bool write(std::span<const uint8_t> bytes) override {
    // An empty write is passed on but not traced, so expected lists hold only writes that carry
    // bytes.
    if (bytes.empty()) return FakeSerialPort::write(bytes);
    std::string hex;
    AppendHex(hex, bytes);
    // Noted before the base class is called, so a refused write shows in the trace as well.
    note("write " + hex);
    return FakeSerialPort::write(bytes);
  }
  void purge() override {
    note("purge");
    FakeSerialPort::purge();
  }

 private:
  void note(const std::string& what) {
    trace.push_back(std::to_string(clock_.monotonicMs()) + " " + what);
  }
  const Clock& clock_;
};

// The supervision over a module line, on a clock the test moves.
class SupervisionTest : public ::testing::Test {
 protected:
  SupervisionTest() { supervision.setAddresses(addresses); }
  // Runs the sequence to its end, moving the clock to each step's time.
  void RunSequence() {
    // The next step time is read anew after each RunDue, since running one step sets the following
    // one; nullopt ends the sequence. The clock moves by the difference, so a step due now
    // advances it by 0.
    while (std::optional<int64_t> at = supervision.nextStepAtMs()) {
      clock.advance(*at - clock.monotonicMs());
      supervision.RunDue(clock.monotonicMs());
    }
  }
  std::vector<std::string> StatusLines() { return Lines(line.logs.status); }

  // The order of these members matters: port takes the clock, line takes the port, and supervision
  // takes the link and status inside line.
  ManualClock clock;
  TracingPort port{clock};
  testing::HandledLine line{port};
  // The first address goes into the connect command at launch, the second into the one an action
  // sends. On the wire the bytes are reversed: 06:05:04:03:02:01 is written as 010203040506.
  DeviceAddresses addresses{*ParseDeviceAddress("06:05:04:03:02:01"),
                            *ParseDeviceAddress("16:15:14:13:12:11")};
  Supervision supervision{line.link, line.linkStatus, clock, addresses};
  // The tick restarts a full period after a sequence that a tick started.
  bool TickRestartedNow() const {
    // Holds only at the moment the sequence ended, so call it right after RunSequence, before the
    // clock moves again.
    return supervision.nextTickAtMs() == clock.monotonicMs() + Supervision::kPeriodMs;
  }
};

TEST_F(SupervisionTest, ActionWithOpenPortSendsTheSequenceWithItsPauses) {
  ASSERT_TRUE(port.open());
  // Drops the "0 open" line left by the setup, so the trace starts with the action itself.
  port.trace.clear();
  supervision.SetAutoConnect(true);
  ASSERT_TRUE(supervision.LinkAction());
  RunSequence();
  // The steps are reset, close, reopen, connect, stream on and purge, with pauses of 200, 200,
  // 1500, 1000, 1000 and 500 ms. The stream-on command goes out as two writes at 3900, its head
  // and then the data byte 02, so one command takes two trace lines.
  EXPECT_EQ(port.trace, (std::vector<std::string>{
                            "200 write 0001000000",
                            "400 close",
                            "1900 open",
                            "2900 write 000F0603111213141516000C000C002C010000",
                            "3900 write 0005040500090001",
                            "3900 write 02",
                            "4400 purge",
                        }));
  // An action started by hand leaves no tick scheduled; one started by a tick sets the next a full
  // period after its end.
  EXPECT_EQ(supervision.nextTickAtMs(), std::nullopt);
  EXPECT_FALSE(supervision.actionRunning());
}

TEST_F(SupervisionTest, ActionOpensAClosedPortFirst) {
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  RunSequence();
  ASSERT_GE(port.trace.size(), 2u);
  // The open happens at once and takes no time of its own, so the later steps keep the times they
  // have with an open port.
  EXPECT_EQ(port.trace[0], "0 open");
  EXPECT_EQ(port.trace[1], "200 write 0001000000");
  EXPECT_EQ(port.trace.back(), "4400 purge");
}

TEST_F(SupervisionTest, ActionWithSupervisionOffClosesAndPauses) {
  ASSERT_TRUE(port.open());
  port.trace.clear();
  supervision.LinkAction();
  // With supervision off the only step left is the end of a 500 ms pause. The port is closed at
  // once and nothing is written.
  EXPECT_EQ(supervision.nextStepAtMs(), 500);
  RunSequence();
  EXPECT_EQ(port.trace, (std::vector<std::string>{"0 close"}));
  EXPECT_EQ(clock.monotonicMs(), 500);
}

TEST_F(SupervisionTest, ActionWithAPortThatWillNotOpenLogsAndSendsNothing) {
  port.openSucceeds = false;
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  RunSequence();
  EXPECT_EQ(port.trace, (std::vector<std::string>{"0 open failed"}));
  // The failed open is met at 0 ms, but the first pause still runs: the sequence ends at the 200
  // ms step without writing the reset.
  EXPECT_EQ(clock.monotonicMs(), 200);
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"Error COM open (1): port not open"}));
}

TEST_F(SupervisionTest, ReopenFailureStopsAfterLogging) {
  ASSERT_TRUE(port.open());
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  for (int step = 0; step < 2; ++step) {  // the reset, then closing the port
    clock.advance(*supervision.nextStepAtMs() - clock.monotonicMs());
    supervision.RunDue(clock.monotonicMs());
  }
  // Set only after the steps at 200 and 400 ms, so the open that fails is the one at 1900. The
  // number in the logged line tells the two apart: 1 for the open at the start, 2 for the reopen.
  port.openSucceeds = false;
  RunSequence();
  EXPECT_EQ(clock.monotonicMs(), 1900);
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"Error COM open (2): port not open"}));
}

TEST_F(SupervisionTest, BytesArrivingDuringTheSequenceAreHeldThenPurged) {
  ASSERT_TRUE(port.open());
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  const std::vector<uint8_t> disconnected = {0x80, 0x03, 0x03, 0x04, 0, 0x08, 0x02};
  port.push(disconnected);
  line.link.OnRxChar(disconnected.size());
  // The packet is complete, yet it is not handled while the action runs; handled, it would have
  // set LinkLost to 1.
  EXPECT_EQ(line.linkStatus.LinkLost, 0);
  RunSequence();
  EXPECT_EQ(port.bytesWaiting(), 0u);
  // The same bytes after the sequence are handled as usual, which shows that the hold ends with
  // it.
  port.push(disconnected);
  line.link.OnRxChar(disconnected.size());
  EXPECT_EQ(line.linkStatus.LinkLost, 1);
}

TEST_F(SupervisionTest, AHeaderCutOffByTheSequenceDoesNotShiftLaterFraming) {
  ASSERT_TRUE(port.open());
  // A header that announces 3 payload bytes which never come. Were it still pending after the
  // sequence, the next packet's first three bytes, 80 03 03, would be taken as its payload and the
  // disconnection would be missed.
  const std::vector<uint8_t> headerOnly = {0x80, 0x03, 0x03, 0x04};
  port.push(headerOnly);
  line.link.OnRxChar(headerOnly.size());
  ASSERT_TRUE(line.receiver.headerPending());
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  RunSequence();
  EXPECT_FALSE(line.receiver.headerPending());
  const std::vector<uint8_t> disconnected = {0x80, 0x03, 0x03, 0x04, 0, 0x08, 0x02};
  port.push(disconnected);
  line.link.OnRxChar(disconnected.size());
  EXPECT_EQ(line.linkStatus.LinkLost, 1);
}

constexpr const char* kPortLostLine = "COM port lost (/dev/ttyACM0): Input/output error";

// One row of the supervision state table: the state before, the event, the state after.
struct StateCase {
  const char* name;
  bool autoConnect;
  int linkLost;
  double byteRate;
  // Tick, Toggle and PortLost are direct calls on the supervision, while Disconnected goes in as a
  // packet through the port.
  enum Event { Tick, Toggle, Disconnected, PortLost } event;
  bool autoConnectAfter;
  int linkLostAfter;
  bool actionRuns;
  // The lines expected straight after the event, before any step of an action has run.
  std::vector<std::string> lines;
};

class SupervisionStates : public SupervisionTest,
                          public ::testing::WithParamInterface<StateCase> {};

TEST_P(SupervisionStates, FollowTheTable) {
  const StateCase& c = GetParam();
  ASSERT_TRUE(port.open());
  supervision.SetAutoConnect(c.autoConnect);
  line.linkStatus.LinkLost = c.linkLost;
  line.linkStatus.ByteRate = c.byteRate;
  const std::vector<uint8_t> disconnected = {0x80, 0x03, 0x03, 0x04, 0, 0x08, 0x02};
  switch (c.event) {
    case StateCase::Tick:
      supervision.SupervisionTick();
      break;
    case StateCase::Toggle:
      supervision.ToggleAutoConnect();
      break;
    case StateCase::Disconnected:
      port.push(disconnected);
      line.link.OnRxChar(disconnected.size());
      break;
    case StateCase::PortLost:
      // The port is closed before the supervision is told. PortLost logs the line it is given,
      // then its own reconnect line.
      port.close();
      supervision.PortLost(kPortLostLine);
      break;
  }
  // These checks must come before RunSequence: they describe the state the event itself leaves,
  // with an action still running where the row says so.
  EXPECT_EQ(supervision.AutoConnect(), c.autoConnectAfter);
  EXPECT_EQ(line.linkStatus.LinkLost, c.linkLostAfter);
  EXPECT_EQ(supervision.actionRunning(), c.actionRuns);
  EXPECT_EQ(StatusLines(), c.lines);
  RunSequence();
  if (c.actionRuns) {
    // The grace rate stands in for traffic that has not been measured yet. A tick marks the link
    // lost at a rate of 0.0 but not at 0.0001, so a fresh connection is not reported silent at
    // once.
    EXPECT_EQ(line.linkStatus.ByteRate, Supervision::kGraceByteRate);
    EXPECT_TRUE(TickRestartedNow());
  }
}

// The text belongs to reason 0x0208, sent low byte first as 0x08, 0x02 in the packet above.
const std::vector<std::string> kDisconnectedLines = {
    "Disconnected ['Link supervision timeout has expired.']", "Reconnect(Disconnected)"};
const std::vector<std::string> kPortLostLines = {kPortLostLine, "Reconnect(Port lost)"};

// Row names give the state first: Off is supervision off, Watching is on with the link held good,
// Pending is on with LinkLost set. Reconnecting a silent link takes two ticks: the first finds
// rate 0.0, sets LinkLost and logs "Reconnect(Speed=0)"; the second starts the action, clears the
// flag and logs no speed line. Only that second tick starts an action here; a disconnection, a
// lost port or a toggle leaves it to a later tick.
INSTANTIATE_TEST_SUITE_P(
    Table, SupervisionStates,
    ::testing::Values(
        StateCase{"OffToggleWatches", false, 0, 0.0, StateCase::Toggle, true, 0, false, {}},
        StateCase{"OffDisconnectedIsOffLost", false, 0, 0.0, StateCase::Disconnected, false, 1,
                  false, kDisconnectedLines},
        StateCase{"OffTickDoesNothing", false, 1, 0.0, StateCase::Tick, false, 1, false, {}},
        StateCase{"OffLostToggleIsPending", false, 1, 0.0, StateCase::Toggle, true, 1, false, {}},
        StateCase{"WatchingSilentTickIsPending",
                  true,
                  0,
                  0.0,
                  StateCase::Tick,
                  true,
                  1,
                  false,
                  {"Reconnect(Speed=0)"}},
        StateCase{"WatchingDisconnectedIsPending", true, 0, 300.0, StateCase::Disconnected, true, 1,
                  false, kDisconnectedLines},
        StateCase{
            "WatchingGraceRateIsNotSilent", true, 0, 0.0001, StateCase::Tick, true, 0, false, {}},
        StateCase{"PendingTickReconnectsWithoutSpeedLine",
                  true,
                  1,
                  0.0,
                  StateCase::Tick,
                  true,
                  0,
                  true,
                  {}},
        StateCase{"PendingDisconnectedStaysPending", true, 1, 0.0, StateCase::Disconnected, true, 1,
                  false, kDisconnectedLines},
        StateCase{
            "PendingToggleKeepsTheFlag", true, 1, 0.0, StateCase::Toggle, false, 1, false, {}},
        StateCase{"OffPortLostIsOffLost", false, 0, 300.0, StateCase::PortLost, false, 1, false,
                  kPortLostLines},
        StateCase{"WatchingPortLostIsPending", true, 0, 300.0, StateCase::PortLost, true, 1, false,
                  kPortLostLines}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupervisionTest, ToggleTwiceLeavesEverythingAsItWas) {
  line.linkStatus.LinkLost = 1;
  supervision.ToggleAutoConnect();
  // Switching supervision on or off leaves LinkLost alone, so a loss noticed while it was off is
  // still pending once it is on.
  supervision.ToggleAutoConnect();
  EXPECT_FALSE(supervision.AutoConnect());
  EXPECT_EQ(line.linkStatus.LinkLost, 1);
}

TEST_F(SupervisionTest, ATickDuringAManualActionRunsWhenItEnds) {
  ASSERT_TRUE(port.open());
  line.linkStatus.ByteRate = 0.0;
  supervision.LinkAction();  // supervision off: close and pause, no connection asked for
  clock.advance(100);
  supervision.SetAutoConnect(true);
  // The action begun at 0 runs until 500, so this tick at 100 is kept back rather than dropped. It
  // runs when the pause ends, finds rate 0.0 and logs its line then.
  supervision.SupervisionTick();
  EXPECT_TRUE(StatusLines().empty());
  RunSequence();
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"Reconnect(Speed=0)"}));
}

TEST_F(SupervisionTest, ASecondActionIsRefusedWhileOneRuns) {
  // Even the short close-and-pause action counts as running, so a second one is refused until its
  // pause is over.
  EXPECT_TRUE(supervision.LinkAction());
  EXPECT_FALSE(supervision.LinkAction());
}

TEST_F(SupervisionTest, LaunchConnectOpensConnectsAndSwitchesSupervisionOn) {
  EXPECT_TRUE(supervision.ConnectOnLaunch());
  EXPECT_TRUE(supervision.AutoConnect());
  // Unlike an action, the launch connects at once, without reset or pauses. After the four header
  // bytes come the first address, address type 0, intervals 60 and 76, timeout 100 and latency 0,
  // each number low byte first.
  EXPECT_EQ(port.trace,
            (std::vector<std::string>{"0 open", "0 write 000F0603010203040506003C004C0064000000"}));
}

TEST_F(SupervisionTest, ATickThatCannotOpenThePortTriesAgainAtTheNextTick) {
  std::vector<std::string> reported;
  supervision.onFailure = [&](const std::string& line) { reported.push_back(line); };
  supervision.SetAutoConnect(true);
  line.linkStatus.LinkLost = 1;
  port.openSucceeds = false;
  supervision.SupervisionTick();
  RunSequence();
  // A started action clears LinkLost, so after a failed open the flag has to be set again. With it
  // set, the next tick reconnects straight away instead of spending a tick on noticing the
  // silence.
  EXPECT_EQ(line.linkStatus.LinkLost, 1);
  EXPECT_EQ(reported, (std::vector<std::string>{"Error COM open (1): port not open"}));
  EXPECT_TRUE(TickRestartedNow());

  port.openSucceeds = true;  // the port is back
  port.trace.clear();
  supervision.SupervisionTick();
  RunSequence();
  EXPECT_EQ(line.linkStatus.LinkLost, 0);
  ASSERT_FALSE(port.trace.empty());
  // The first try ended at 200 ms and the second starts there, so its purge falls at 200 + 4400 =
  // 4600.
  EXPECT_EQ(port.trace.back(), "4600 purge");
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(SupervisionTest, AnActionByHandThatCannotOpenThePortLeavesTheFlag) {
  port.openSucceeds = false;
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  RunSequence();
  // Unlike a failed action that a tick started, one started by hand does not turn the link into a
  // lost one.
  EXPECT_EQ(line.linkStatus.LinkLost, 0);
}

// The device reports its connection `connectAfterMs` after the sequence's connect command, which
// goes out at 2900 ms; the stream-on write follows at 3900 and the purge at 4400.
struct LateConnectCase {
  const char* name;
  int64_t connectAfterMs;
  int streamOnWrites;  // 1: the sequence's own; 2: again when the connection was reported
};

class LateConnection : public SupervisionTest,
                       public ::testing::WithParamInterface<LateConnectCase> {
 protected:
  // Has to match the time of the connect write in the expected trace, since all delays count from
  // it.
  static constexpr int64_t kConnectAtMs = 2900;
  // ble_evt_connection_status: connection 0, connected, address, interval 12, timeout 300.
  const std::vector<uint8_t> status = {0x80, 0x10, 0x03, 0x00, 0, 5,    0x11, 0x12, 0x13, 0x14,
                                       0x15, 0x16, 0,    12,   0, 0x2C, 0x01, 0,    0,    0xFF};
  // What the module sends besides: the end of a packet cut off by the sequence, the boot event
  // and the connect response.
  const std::vector<uint8_t> before = {0x33, 0x44, 0x80, 0x0C, 0x00, 0x00, 1, 0, 3, 0, 2, 0, 122,
                                       0,    6,    0,    1,    3,    0,    3, 6, 3, 0, 0, 0};

  void Arrive(const std::vector<uint8_t>& bytes) {
    port.push(bytes);
    // Reports the whole backlog, not just the new bytes, because bytes held back during the
    // sequence may still be waiting.
    line.link.OnRxChar(port.bytesWaiting());
  }
  // Times of the stream-on writes in the trace.
  std::vector<int64_t> StreamOnWrites() const {
    std::vector<int64_t> at;
    // The data byte 02 has a trace line of its own, so each command is counted once. stoll reads
    // the leading time and stops at the space: "3900 write ..." gives 3900.
    for (const std::string& line : port.trace)
      if (line.ends_with(" write 0005040500090001")) at.push_back(std::stoll(line));
    return at;
  }
};

TEST_P(LateConnection, TheDeviceIsAskedForTheStreamOnceConnected) {
  const LateConnectCase& c = GetParam();
  ASSERT_TRUE(port.open());
  port.trace.clear();
  supervision.SetAutoConnect(true);
  supervision.LinkAction();
  // Arrives at 0 ms, with the action already running. It starts with two stray bytes, which would
  // shift the framing if they were parsed as a header.
  Arrive(before);
  const int64_t connectedAt = kConnectAtMs + c.connectAfterMs;
  bool connected = false;
  // The device's event arrives before a step due at the same moment.
  while (std::optional<int64_t> at = supervision.nextStepAtMs()) {
    // With <= the event wins a tie: a delay of 1000 gives 3900, the time of the stream-on step, so
    // the event comes first and that write already serves it. The loop then asks for the next step
    // again.
    if (!connected && connectedAt <= *at) {
      clock.advance(connectedAt - clock.monotonicMs());
      Arrive(status);
      connected = true;
      continue;
    }
    clock.advance(*at - clock.monotonicMs());
    supervision.RunDue(clock.monotonicMs());
  }
  const bool afterTheSequence = !connected;
  // Reached when the event is later than the last step, as with a delay of 1600: 4500 lies past
  // the purge at 4400.
  if (afterTheSequence) {
    clock.advance(connectedAt - clock.monotonicMs());
    Arrive(status);
  }

  // The stated steps stay as they are.
  const std::vector<std::string> steps(port.trace.begin(),
                                       port.trace.begin() + std::min<size_t>(7, port.trace.size()));
  // The seventh line is the purge, so a repeated stream-on write, even one stamped 4400, has to
  // come after it in the trace.
  EXPECT_EQ(steps, (std::vector<std::string>{"200 write 0001000000", "400 close", "1900 open",
                                             "2900 write 000F0603111213141516000C000C002C010000",
                                             "3900 write 0005040500090001", "3900 write 02",
                                             "4400 purge"}));
  // Streaming when the sequence ends: a stream-on write went out after the connection, at the
  // purge at the latest (or as the event arrived, after the sequence).
  const std::vector<int64_t> writes = StreamOnWrites();
  // An ASSERT, as writes.back() below needs at least one entry.
  ASSERT_EQ(int(writes.size()), c.streamOnWrites);
  EXPECT_GE(writes.back(), connectedAt);
  EXPECT_LE(writes.back(), std::max<int64_t>(4400, connectedAt));
  // A connection the sequence's write served is purged as before; a later one is logged.
  const std::vector<std::string> lines = StatusLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "STATUS"), c.streamOnWrites - 1);
  EXPECT_FALSE(line.receiver.headerPending());
}

// The delays sit on both sides of the two limits. 1000 is served by the write at 3900, while 1001
// misses it and needs a second one; 1499 and 1500 fall before and on the purge at 4400, and 1600
// after it.
INSTANTIATE_TEST_SUITE_P(Delays, LateConnection,
                         ::testing::Values(LateConnectCase{"AtOnce", 0, 1},
                                           LateConnectCase{"AsUsual", 150, 1},
                                           LateConnectCase{"AsTheStreamOnWriteGoesOut", 1000, 1},
                                           LateConnectCase{"JustAfterTheStreamOnWrite", 1001, 2},
                                           LateConnectCase{"HalfwayToThePurge", 1250, 2},
                                           LateConnectCase{"JustBeforeThePurge", 1499, 2},
                                           LateConnectCase{"AsThePurgeComes", 1500, 2},
                                           LateConnectCase{"AfterTheSequence", 1600, 2},
                                           LateConnectCase{"LongAfterTheSequence", 30000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalven6
