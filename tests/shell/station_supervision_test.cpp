// The station's supervision over its live road: sample frames that arrive keep a flowing stream
// from being reset, on a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/clock.h"
#include "connection/status_lines.h"
#include "connection/supervision.h"
#include "link/encoder.h"
#include "link/message_table.h"
#include "shell/station.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

// A stream that flows is never reset: the table of what a tick does after a silent wait, by what
// came after the mark.
class FlowingStream : public ::testing::Test {
 protected:
  FlowingStream() { station.setClock(&clock); }
  std::vector<std::string> StatusLines() { return Lines(station.logs().status); }
  void SetUp() override {
    ASSERT_TRUE(port.open());
    supervision.SetAutoConnect(true);
    supervision.Start(clock.monotonicMs());
  }
  // Runs the station's supervision up to `atMs`.
  void RunUntil(int64_t atMs) {
    while (std::optional<int64_t> due = supervision.nextDueMs()) {
      if (*due > atMs) break;
      clock.advance(*due - clock.monotonicMs());
      supervision.RunDue(clock.monotonicMs());
    }
    clock.advance(atMs - clock.monotonicMs());
  }
  void Arrive(const std::vector<uint8_t>& bytes) {
    port.push(bytes);
    station.OnRxChar(port.bytesWaiting());
  }
  // One sample frame (an attribute value event of 17 bytes).
  std::vector<uint8_t> Frame() {
    const std::vector<uint8_t> value(17, uint8_t(frames_++));
    const EncodedPacket p = EncodeCommand(RowEvtAttclientAttributeValue,
                                          {int64_t(0), int64_t(0x0011), int64_t(1), Bytes{value}});
    std::vector<uint8_t> bytes(p.fixedPiece().begin(), p.fixedPiece().end());
    bytes.insert(bytes.end(), p.variable.begin(), p.variable.end());
    return bytes;
  }
  const std::vector<uint8_t> disconnected = {0x80, 0x03, 0x03, 0x04, 0, 0x08, 0x02};
  int frames_ = 1;  // a device numbers its first frame 1

  ManualClock clock;
  testing::FakeSerialPort port;
  Station station{port};
  Supervision& supervision = station.supervision();
};

TEST_F(FlowingStream, AMarkOfSilenceIsWithdrawnWhenTheStreamBegins) {
  RunUntil(Supervision::kPeriodMs);
  ASSERT_EQ(station.linkStatus().LinkLost, 1);
  ASSERT_EQ(StatusLines(), (std::vector<std::string>{"Reconnect(Speed=0)"}));
  // The device connects late: the stream flows, and the rate is still frozen at 0.0.
  for (int64_t at = 25000; at <= 2 * Supervision::kPeriodMs; at += 125) {
    RunUntil(at);
    Arrive(Frame());
  }
  EXPECT_EQ(station.linkStatus().LinkLost, 0);
  EXPECT_FALSE(supervision.actionRunning());
  EXPECT_EQ(StatusLines(),
            (std::vector<std::string>{"Reconnect(Speed=0)",
                                      "Reconnect withdrawn (Speed=0): sample frames arrive"}));
}

TEST_F(FlowingStream, ADisconnectionAfterTheFramesIsStillReconnected) {
  RunUntil(Supervision::kPeriodMs);
  for (int64_t at = 25000; at < 39000; at += 125) {
    RunUntil(at);
    Arrive(Frame());
  }
  RunUntil(39500);
  Arrive(disconnected);
  RunUntil(2 * Supervision::kPeriodMs);
  EXPECT_TRUE(supervision.actionRunning());
}

TEST_F(FlowingStream, FramesAndADisconnectionInOneDeliveryAreADisconnection) {
  std::vector<uint8_t> bytes = Frame();
  bytes.insert(bytes.end(), disconnected.begin(), disconnected.end());
  RunUntil(Supervision::kPeriodMs - 500);
  Arrive(bytes);
  RunUntil(Supervision::kPeriodMs);
  EXPECT_TRUE(supervision.actionRunning());
}

TEST_F(FlowingStream, ADisconnectionFollowedByFramesIsWithdrawnInTheLog) {
  for (int64_t at = 1000; at < 10000; at += 125) {
    RunUntil(at);
    Arrive(Frame());
  }
  Arrive(disconnected);
  // The link comes back by itself before the tick: the stream is not cut, and the log says why
  // the announced reconnection does not follow.
  for (int64_t at = 12000; at <= Supervision::kPeriodMs; at += 125) {
    RunUntil(at);
    Arrive(Frame());
  }
  EXPECT_FALSE(supervision.actionRunning());
  EXPECT_EQ(station.linkStatus().LinkLost, 0);
  const std::vector<std::string> lines = StatusLines();
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[lines.size() - 2], "Reconnect(Disconnected)");
  EXPECT_EQ(lines.back(), "Reconnect withdrawn (Disconnected): sample frames arrive");
}

// A device that never streams after the launch connect: the whole station's machines (the
// throughput statistics give the byte rate) on the manual clock.
TEST_F(FlowingStream, ADeviceThatNeverStreamsIsTriedAgainEveryTwoTicksAndTheSequence) {
  port.close();
  ASSERT_TRUE(supervision.ConnectOnLaunch());
  station.StartMachines();
  std::vector<std::string> events;  // what happens, stamped with the station's time
  size_t lines = 0;
  bool running = false;
  while (clock.monotonicMs() < 130000) {
    const int64_t due = *station.nextDueMs();
    clock.advance(due - clock.monotonicMs());
    station.RunDue(due);
    const std::vector<std::string> status = StatusLines();
    for (; lines < status.size(); ++lines)
      events.push_back(std::to_string(due) + " " + status[lines]);
    if (supervision.actionRunning() != running) {
      running = !running;
      events.push_back(std::to_string(due) + (running ? " sequence" : " sequence ends"));
    }
  }
  EXPECT_EQ(events, (std::vector<std::string>{
                        "20000 Reconnect(Speed=0)",
                        "40000 sequence",
                        "44400 sequence ends",
                        "64400 Reconnect(Speed=0)",
                        "84400 sequence",
                        "88800 sequence ends",
                        "108800 Reconnect(Speed=0)",
                        "128800 sequence",
                    }));
}

}  // namespace
}  // namespace kalven6
