/*
 * Feeds bytes to the receiver through an in-memory port and compares what comes out: handler
 * calls, event records, log lines and counters. The fixture binds a recording handler to each
 * response and event row, and Deliver raises one receive event for whatever the port then holds.
 * State carries over between deliveries, both in the port (bytes not yet taken) and in the
 * receiver (a header read ahead of its payload), so the order of deliveries within a test matters.
 * Expected packets are written out as raw bytes: a 4-byte header with the payload length in byte
 * 1, the class in byte 2 and the message number in byte 3.
 */
#include "link/receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

using Bytes8 = std::vector<uint8_t>;

// One handler call. The defaulted comparison lets tests compare whole call sequences, order
// included.
struct Dispatched {
  uint8_t row;
  Bytes8 payload;
  bool operator==(const Dispatched&) const = default;
};

// The receive path over an in-memory port; every row records what its handler saw.
class ReceiverTest : public ::testing::Test {
 protected:
  ReceiverTest() {
    // The row is captured by value, so each handler reports the row it was bound to. The payload
    // is copied because the span only views memory the receiver owns.
    for (int row = kResponseBase; row < kEndRow; ++row)
      receiver.Bind(uint8_t(row), [this, row](std::span<const uint8_t> payload) {
        dispatched.push_back({uint8_t(row), Bytes8(payload.begin(), payload.end())});
      });
    receiver.setEventReport([this](const ReceiveEvent& e) { events.push_back(e); });
  }

  // One characters-received event with everything the port now holds.
  void Deliver(const Bytes8& bytes) {
    // The count passed on includes bytes left from earlier deliveries, not just the new ones.
    port.push(bytes);
    receiver.OnRxChar(port, port.bytesWaiting());
  }

  std::vector<std::string> Lines(const LogStore& log) const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < log.size(); ++i) lines.push_back(log.line(i));
    return lines;
  }

  testing::FakeSerialPort port;
  ReceiveCounters counters;
  StationLogs logs;
  // Built from the counters and logs, so it has to stay declared after them.
  Receiver receiver{counters, logs};
  std::vector<Dispatched> dispatched;
  std::vector<ReceiveEvent> events;
};

// A complete 7-byte packet of row 235, with three payload bytes.
const Bytes8 kDisconnected = {0x80, 0x03, 0x03, 0x04, 0x00, 0x13, 0x02};
// Header only: whoever uses it must append the 0x10 = 16 payload bytes it announces.
const Bytes8 kStatusPrefix = {0x80, 0x10, 0x03, 0x00};

TEST_F(ReceiverTest, TwoPacketsInOneEvent) {
  Bytes8 both = kDisconnected;
  both.insert(both.end(), {0x00, 0x03, 0x06, 0x03, 0x00, 0x00, 0x01});
  Deliver(both);

  EXPECT_EQ(dispatched,
            (std::vector<Dispatched>{{235, {0x00, 0x13, 0x02}}, {177, {0x00, 0x00, 0x01}}}));
  EXPECT_EQ(Lines(logs.in),
            (std::vector<std::string>{"H:80030304 L:03 D:001302 ", "H:00030603 L:03 D:000001 "}));
  EXPECT_EQ(logs.status.size(), 0u);
  EXPECT_EQ(counters.RxByteCount, 14);
  EXPECT_EQ(counters.RxPacketCount, 2);
  EXPECT_EQ(counters.RxPacketTotal, 2.0);
  EXPECT_FALSE(receiver.headerPending());
}

TEST_F(ReceiverTest, HeaderOfTheNextPacketWaitsForItsPayload) {
  // Ten bytes of a whole packet plus the next header make 14. That header is taken out of the port
  // and counted at once, so nothing is left over to report; the three payload bytes then bring the
  // count to 17.
  Bytes8 first = {0x80, 0x06, 0x04, 0x05, 0x00, 0x09, 0x00, 0x01, 0x01, 0x05};  // 10 bytes
  first.insert(first.end(), kDisconnected.begin(), kDisconnected.begin() + 4);
  Deliver(first);

  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].row, 241);
  EXPECT_TRUE(receiver.headerPending());
  EXPECT_EQ(port.bytesWaiting(), 0u);
  EXPECT_EQ(logs.status.size(), 0u);

  Deliver({0x00, 0x13, 0x02});
  ASSERT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(dispatched[1], (Dispatched{235, {0x00, 0x13, 0x02}}));
  EXPECT_EQ(counters.RxByteCount, 17);
}

TEST_F(ReceiverTest, PartialPayloadStaysInThePortAndIsCountedAgain) {
  // The header's four bytes are counted and the lone payload byte stays in the port as the
  // remainder. The next event takes all six payload bytes, which gives 4 + 6 = 10 and no second
  // remainder line.
  Deliver({0x80, 0x06, 0x04, 0x05, 0xAA});
  EXPECT_TRUE(dispatched.empty());
  EXPECT_TRUE(receiver.headerPending());
  EXPECT_EQ(Lines(logs.status), (std::vector<std::string>{"Ostatok RX: 1"}));
  EXPECT_EQ(counters.RxByteCount, 4);

  Deliver({0xBB, 0xCC, 0xDD, 0x01, 0xFF});  // six waiting: the old one and five new ones
  EXPECT_EQ(dispatched, (std::vector<Dispatched>{{241, {0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0xFF}}}));
  EXPECT_EQ(logs.status.size(), 1u);
  EXPECT_EQ(counters.RxByteCount, 10);
}

TEST_F(ReceiverTest, StrayBytesWithoutHeaderAreLeftInThePort) {
  // Fewer than four bytes cannot make a header. 0x80 is a possible first byte, so these are kept
  // for later instead of being skipped as junk.
  for (size_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    testing::FakeSerialPort fresh;
    ReceiveCounters s;
    StationLogs l;
    Receiver r{s, l};
    fresh.push(Bytes8(n, 0x80));
    r.OnRxChar(fresh, n);
    EXPECT_EQ(fresh.bytesWaiting(), n);
    EXPECT_FALSE(r.headerPending());
    ASSERT_EQ(l.status.size(), 1u);
    EXPECT_EQ(l.status.last(), "Ostatok RX: " + std::to_string(n));
    EXPECT_EQ(l.in.size(), 0u);
    EXPECT_EQ(s.RxByteCount, 0);
  }
}

struct LineCase {
  Bytes8 packet;
  std::string line;
  uint8_t row;
};

// Joins the recording fixture with a parameter, so each case starts with empty logs and a new
// receiver.
class PacketLineTest : public ReceiverTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PacketLineTest, LogsTheLineAndCallsTheHandlerWithTheExactPayload) {
  const LineCase& c = GetParam();
  Deliver(c.packet);
  EXPECT_EQ(Lines(logs.in), (std::vector<std::string>{c.line}));
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].row, c.row);
  EXPECT_EQ(dispatched[0].payload, Bytes8(c.packet.begin() + 4, c.packet.end()));
}

// A 120-byte debug event (its array of 119 bytes after the length byte): three length digits,
// five bytes in the group, 115 spaced ones after it.
LineCase LongDebugEvent() {
  // The log shows the header length twice, as hex 78 and decimal 120; the 77 that opens the data
  // is the array length, 119.
  LineCase c{{0x80, 120, 0x00, 0x01, 119}, "H:80780001 L:120 D:7700000000 ", 221};
  // Keeps the five bytes given above and fills the rest with zeros, up to 124 bytes in all.
  c.packet.resize(4 + 120, 0x00);
  for (int i = 0; i < 115; ++i) c.line += "00 ";
  return c;
}

// The cases step through the data layout: no payload, three bytes, exactly five (the whole first
// group), 13 with eight spaced bytes after the group, and a three-digit length.
INSTANTIATE_TEST_SUITE_P(
    Lines, PacketLineTest,
    ::testing::Values(
        LineCase{{0x00, 0x00, 0x00, 0x01}, "H:00000001 L:00 D: ", 111},
        LineCase{{0x00, 0x03, 0x03, 0x00, 0x01, 0x02, 0x03}, "H:00030300 L:03 D:010203 ", 143},
        LineCase{{0x80, 0x05, 0x04, 0x05, 0x00, 0x09, 0x00, 0x02, 0x00},
                 "H:80050405 L:05 D:0009000200 ",
                 241},
        LineCase{{0x80, 0x0D, 0x04, 0x05, 0x00, 0x09, 0x00, 0x01, 0x08, 0x11, 0x22, 0x33, 0x44,
                  0x55, 0x66, 0x77, 0x88},
                 "H:800D0405 L:13 D:0009000108 11 22 33 44 55 66 77 88 ",
                 241},
        LongDebugEvent()));

TEST_F(ReceiverTest, UnknownClassIsLoggedAndCountedAsBytesOnly) {
  // Class 0x0C is 12 in the error line and the event. The packet line is still logged first, and
  // all 4 + 2 bytes are counted, because the framing needs only the length byte.
  Deliver({0x00, 0x02, 0x0C, 0x00, 0x01, 0x02});
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(Lines(logs.in), (std::vector<std::string>{"H:00020C00 L:02 D:0102 ",
                                                      "ERROR: Message not found:12:0\n"}));
  EXPECT_EQ(events, (std::vector<ReceiveEvent>{UnknownMessage{12, 0}}));
  EXPECT_EQ(counters.RxByteCount, 6);
  EXPECT_EQ(counters.RxPacketCount, 0);
  EXPECT_EQ(counters.RxPacketTotal, 0.0);

  Deliver(kDisconnected);  // framing goes on with the next packet
  EXPECT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(counters.RxPacketCount, 1);
}

// Two bytes no header can start with: the framer hunts past them to the next header.
TEST_F(ReceiverTest, DamageIsReportedAsRecordsAndLoggedAsLines) {
  // Junk, a whole packet, then one byte of a possible next header: the resync is reported before
  // the packet, the remainder at the end of the event.
  Bytes8 damaged = {0x11, 0x22};
  damaged.insert(damaged.end(), kDisconnected.begin(), kDisconnected.end());
  damaged.push_back(0x80);
  Deliver(damaged);
  EXPECT_EQ(dispatched, (std::vector<Dispatched>{{235, {0x00, 0x13, 0x02}}}));
  EXPECT_EQ(events, (std::vector<ReceiveEvent>{Resync{2}, RxRemainder{1}}));
  EXPECT_EQ(Lines(logs.in), (std::vector<std::string>{"ERROR: Resync, skipped 2 bytes",
                                                      "H:80030304 L:03 D:001302 "}));
  EXPECT_EQ(Lines(logs.status), (std::vector<std::string>{"Ostatok RX: 1"}));
}

// Replayed responses and events are framed, logged and counted, but reach no handler.
TEST_F(ReceiverTest, DispatchesOnlyTheChosenRowWhileAsked) {
  receiver.DispatchOnly(177);
  Bytes8 both = kDisconnected;
  both.insert(both.end(), {0x00, 0x03, 0x06, 0x03, 0x00, 0x00, 0x01});
  Deliver(both);
  EXPECT_EQ(dispatched, (std::vector<Dispatched>{{177, {0x00, 0x00, 0x01}}}));
  EXPECT_EQ(counters.RxPacketCount, 2);
  EXPECT_EQ(logs.in.size(), 2u);
  // An empty choice brings every row back, so the row 235 packet now reaches its handler.
  receiver.DispatchOnly(std::nullopt);
  Deliver(kDisconnected);
  EXPECT_EQ(dispatched.size(), 2u);
}

TEST_F(ReceiverTest, InLogIsEmptiedOnlyAfterItHoldsMoreThanAThousandLines) {
  // With 999 old lines, the first two packets bring the log to 1000 and 1001. Only the third finds
  // more than 1000 there, so the log is emptied and that packet's line stands alone.
  for (int i = 0; i < 999; ++i) logs.in.add("old");
  Deliver(kDisconnected);
  EXPECT_EQ(logs.in.size(), 1000u);
  Deliver(kDisconnected);
  EXPECT_EQ(logs.in.size(), 1001u);
  EXPECT_EQ(logs.in.last(), "H:80030304 L:03 D:001302 ");
  Deliver(kDisconnected);
  EXPECT_EQ(Lines(logs.in), (std::vector<std::string>{"H:80030304 L:03 D:001302 "}));
}

TEST_F(ReceiverTest, ClearedPortKeepsThePendingHeader) {
  Deliver({0x80, 0x03, 0x03, 0x04, 0x00});
  // Drops the one payload byte still waiting, but not the header, which the receiver has already
  // read. Had that byte stayed, the payload would be 00 00 13.
  port.purge();
  Deliver({0x00, 0x13, 0x02});  // taken as the pending header's payload
  EXPECT_EQ(dispatched, (std::vector<Dispatched>{{235, {0x00, 0x13, 0x02}}}));
}

// After a long packet, a short one must not show the long one's bytes behind its own.
TEST_F(ReceiverTest, ShortPayloadAfterALongOneIsFollowedByZeros) {
  Bytes8 status = kStatusPrefix;
  // Fills the payload with 0xF0 to 0xFF, none of them zero, so that any byte left behind would
  // show.
  for (int i = 0; i < 16; ++i) status.push_back(uint8_t(0xF0 + i));
  Deliver(status);

  std::vector<uint8_t> seen;
  size_t seenSize = 0;
  receiver.Bind(RowEvtConnectionDisconnected, [&](std::span<const uint8_t> payload) {
    seenSize = payload.size();
    // Reads past the end of the span on purpose. This relies on the payload sitting at the start
    // of a buffer of kPayloadCapacity bytes.
    seen.assign(payload.data(), payload.data() + Receiver::kPayloadCapacity);
  });
  Deliver(kDisconnected);

  EXPECT_EQ(seenSize, 3u);
  ASSERT_EQ(seen.size(), Receiver::kPayloadCapacity);
  EXPECT_EQ(Bytes8(seen.begin(), seen.begin() + 3), (Bytes8{0x00, 0x13, 0x02}));
  EXPECT_EQ(Bytes8(seen.begin() + 3, seen.end()), Bytes8(Receiver::kPayloadCapacity - 3, 0));
}

}  // namespace
}  // namespace kalven6
