// A long seeded stream of valid packets and junk, delivered in random pieces, against a plain
// reference cut of the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "link/receiver.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

using Bytes8 = std::vector<uint8_t>;

struct Packet {
  MessageHeader header;
  Bytes8 payload;
};

Bytes8 RandomStream(std::mt19937& rng, size_t packets) {
  Bytes8 stream;
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9), row(kResponseBase, kEndRow - 1),
      extra(0, 30);
  for (size_t i = 0; i < packets; ++i) {
    if (pick(rng) == 0) {  // junk: a few random bytes, the stream is misaligned until it lines up
      for (int n = extra(rng) % 7; n > 0; --n) stream.push_back(uint8_t(byte(rng)));
      continue;
    }
    const MessageDef& def = GetMessageDef(uint8_t(row(rng)));
    const int length = def.header.payloadLength() + extra(rng);
    stream.insert(stream.end(), def.header.bytes.begin(), def.header.bytes.end());
    stream[stream.size() - 3] = uint8_t(length);
    for (int n = 0; n < length; ++n) stream.push_back(uint8_t(byte(rng)));
  }
  return stream;
}

// Cuts the stream the way the framing is defined: header, then byte 1 payload bytes.
std::vector<Packet> ReferenceCut(const Bytes8& stream, size_t& consumed) {
  std::vector<Packet> packets;
  size_t at = 0;
  while (stream.size() - at >= 4) {
    MessageHeader h{{stream[at], stream[at + 1], stream[at + 2], stream[at + 3]}};
    if (stream.size() - at - 4 < h.payloadLength()) break;
    const auto begin = stream.begin() + long(at + 4);
    packets.push_back({h, Bytes8(begin, begin + h.payloadLength())});
    at += 4 + h.payloadLength();
  }
  consumed = at;
  return packets;
}

TEST(ReceiverStream, RandomDeliveriesCutLikeTheReference) {
  for (uint32_t seed : {1u, 2u, 3u, 20190110u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const Bytes8 stream = RandomStream(rng, 20000);

    testing::FakeSerialPort port;
    ReceiveCounters counters;
    StationLogs logs;
    Receiver receiver{counters, logs};
    std::vector<std::pair<uint8_t, Bytes8>> calls;  // row and payload per handler call
    for (int row = kResponseBase; row < kEndRow; ++row)
      receiver.Bind(uint8_t(row), [&calls, row](std::span<const uint8_t> payload) {
        calls.emplace_back(uint8_t(row), Bytes8(payload.begin(), payload.end()));
      });

    std::uniform_int_distribution<size_t> piece(1, 300);
    int64_t bytesCounted = 0;
    int64_t packetsCounted = 0;
    size_t at = 0;
    while (at < stream.size()) {
      const size_t n = std::min(piece(rng), stream.size() - at);
      port.push(std::span(stream).subspan(at, n));
      at += n;
      receiver.OnRxChar(port, port.bytesWaiting());
      bytesCounted += counters.RxByteCount;
      packetsCounted += counters.RxPacketCount;
      counters.RxByteCount = 0;  // as the throughput tick does
      counters.RxPacketCount = 0;
    }

    size_t consumed = 0;
    const std::vector<Packet> expected = ReferenceCut(stream, consumed);
    size_t found = 0;
    std::vector<std::pair<uint8_t, Bytes8>> expectedCalls;
    for (const Packet& p : expected)
      if (auto row = LookupMessageRow(p.header)) {
        expectedCalls.emplace_back(*row, p.payload);
        ++found;
      }
    EXPECT_EQ(calls, expectedCalls);
    EXPECT_EQ(packetsCounted, int64_t(found));
    EXPECT_EQ(counters.RxPacketTotal, double(found));
    // Every byte is either counted or still waiting; a pending header was counted on reading.
    EXPECT_EQ(size_t(bytesCounted) + port.bytesWaiting(), stream.size());
    EXPECT_EQ(receiver.headerPending(), size_t(bytesCounted) > consumed);
    EXPECT_LE(logs.in.size(), StationLogs::kInLimit + 2);
  }
}

}  // namespace
}  // namespace kalven6
