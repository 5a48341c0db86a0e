// A capture played into the receiver one whole packet per event, with what is left at its end
// handed over once as a remainder.
#include "link/capture_port.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "link/log_store.h"
#include "link/receive_counters.h"

namespace kalven6 {
namespace {

std::string Capture(const std::vector<std::vector<uint8_t>>& pieces) {
  std::string bytes;
  for (const auto& p : pieces) bytes.append(p.begin(), p.end());
  return bytes;
}

struct Fixture {
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver{counters, logs};
};

TEST(CapturePort, HandsOverOnePacketPerEventThenTheRemainderOnce) {
  Fixture f;
  int dispatched = 0;
  f.receiver.Bind(RowEvtConnectionDisconnected, [&](std::span<const uint8_t>) { ++dispatched; });
  std::istringstream in(Capture({{0x80, 0x03, 0x03, 0x04, 0, 0x16, 0x02},  // disconnected event
                                 {0x00, 0x00, 0x00, 0x01},                 // hello response
                                 {0x80, 0x03, 0x03}}));                    // a cut header
  CapturePort stream(in);

  const std::optional<MessageHeader> first = stream.FeedPacket(f.receiver);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->classId(), 3);
  EXPECT_EQ(dispatched, 1);
  EXPECT_EQ(f.counters.RxByteCount, 7);
  ASSERT_TRUE(stream.FeedPacket(f.receiver));
  EXPECT_EQ(f.counters.RxPacketCount, 2);
  EXPECT_EQ(f.logs.status.size(), 0u);  // whole packets leave no remainder

  EXPECT_FALSE(stream.FeedPacket(f.receiver));
  EXPECT_TRUE(stream.done());
  ASSERT_EQ(f.logs.status.size(), 1u);
  EXPECT_EQ(f.logs.status.last(), "Ostatok RX: 3");
  EXPECT_FALSE(stream.FeedPacket(f.receiver));  // the remainder is reported once
  EXPECT_EQ(f.logs.status.size(), 1u);
  EXPECT_EQ(stream.bytesRead(), 14u);
}

TEST(CapturePort, PacketsLongerThanOneReadArriveWhole) {
  Fixture f;
  size_t lengths = 0;
  f.receiver.Bind(RowEvtAttclientAttributeValue,
                  [&](std::span<const uint8_t> p) { lengths += p.size(); });
  std::string bytes;
  constexpr int kPackets = 20000;  // 26 bytes each: several internal reads
  for (int i = 0; i < kPackets; ++i) {
    bytes += std::string{char(0x80), char(22), 4, 5, 0, 0x11, 0, 1, 17};
    bytes += std::string(17, char(i));
  }
  std::istringstream in(bytes);
  CapturePort stream(in);
  int packets = 0;
  while (stream.FeedPacket(f.receiver)) ++packets;
  EXPECT_EQ(packets, kPackets);
  EXPECT_EQ(lengths, size_t(kPackets) * 22);
  EXPECT_EQ(f.logs.status.size(), 0u);
  EXPECT_FALSE(f.receiver.headerPending());
}

}  // namespace
}  // namespace kalven6
