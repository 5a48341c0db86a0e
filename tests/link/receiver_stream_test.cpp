// A long seeded stream of packets delivered in random pieces, against a plain reference cut of the
// same bytes; and the same packets with junk between them, every one of which must still arrive.
#include <gtest/gtest.h>

#include <cstdlib>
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

// A packet of a random response or event row with random parameters, its trailing array (if
// any) of random length; or, one time in ten, a well-framed message the table lacks.
void AppendRandomPacket(std::mt19937& rng, Bytes8& stream) {
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9), row(kResponseBase, kEndRow - 1),
      extra(0, 30);
  MessageHeader header = GetMessageDef(uint8_t(row(rng))).header;
  int length = header.payloadLength();
  const bool unknown = pick(rng) == 0;
  if (unknown) {
    header.bytes[2] = uint8_t(kClassCount + byte(rng) % 6);
    length = extra(rng) % 9;
  }
  Bytes8 payload(size_t(length), 0);
  for (uint8_t& b : payload) b = uint8_t(byte(rng));
  if (!unknown) {
    const uint32_t types = GetMessageDef(*LookupMessageRow(header)).parameterTypes;
    uint32_t last = 0;
    for (uint32_t w = types; w != 0; w >>= 4) last = w & 0xF;
    if (last == ParamUInt8Array) {
      const int array = extra(rng);
      payload.resize(size_t(length + array));
      for (int i = 0; i < array; ++i) payload[size_t(length + i)] = uint8_t(byte(rng));
      payload[size_t(length - 1)] = uint8_t(array);
      length += array;
    }
  }
  header.bytes[1] = uint8_t(length);
  stream.insert(stream.end(), header.bytes.begin(), header.bytes.end());
  stream.insert(stream.end(), payload.begin(), payload.end());
}

Bytes8 RandomStream(std::mt19937& rng, size_t packets) {
  Bytes8 stream;
  for (size_t i = 0; i < packets; ++i) AppendRandomPacket(rng, stream);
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

struct Delivered {
  int64_t bytes = 0;
  int64_t packets = 0;
};

// The receiver over an in-memory port, every row's handler recording its call.
struct Harness {
  Harness() {
    for (int row = kResponseBase; row < kEndRow; ++row)
      receiver.Bind(uint8_t(row), [this, row](std::span<const uint8_t> payload) {
        calls.emplace_back(uint8_t(row), Bytes8(payload.begin(), payload.end()));
      });
  }

  // Delivers the stream in random pieces; what the receiver counted, summed over the events.
  Delivered Deliver(std::mt19937& rng, const Bytes8& stream) {
    std::uniform_int_distribution<size_t> piece(1, 300);
    Delivered d;
    size_t at = 0;
    while (at < stream.size()) {
      const size_t n = std::min(piece(rng), stream.size() - at);
      port.push(std::span(stream).subspan(at, n));
      at += n;
      receiver.OnRxChar(port, port.bytesWaiting());
      d.bytes += counters.RxByteCount;
      d.packets += counters.RxPacketCount;
      counters.RxByteCount = 0;  // as the throughput tick does
      counters.RxPacketCount = 0;
    }
    return d;
  }

  testing::FakeSerialPort port;
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver{counters, logs};
  std::vector<std::pair<uint8_t, Bytes8>> calls;  // row and payload per handler call
};

TEST(ReceiverStream, RandomDeliveriesCutLikeTheReference) {
  for (uint32_t seed : {1u, 2u, 3u, 20190110u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    Bytes8 stream = RandomStream(rng, 20000);
    stream.resize(stream.size() - 5);  // the last packet is cut off

    Harness h;
    const Delivered d = h.Deliver(rng, stream);
    const std::vector<std::pair<uint8_t, Bytes8>>& calls = h.calls;
    const int64_t bytesCounted = d.bytes, packetsCounted = d.packets;
    ReceiveCounters& counters = h.counters;
    StationLogs& logs = h.logs;
    Receiver& receiver = h.receiver;
    testing::FakeSerialPort& port = h.port;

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

// Calls whose payload is not empty: an empty packet is four bytes, which a burst of junk can
// imitate or take for its own.
std::vector<std::pair<uint8_t, Bytes8>> WithPayload(
    const std::vector<std::pair<uint8_t, Bytes8>>& calls) {
  std::vector<std::pair<uint8_t, Bytes8>> kept;
  for (const auto& call : calls)
    if (!call.second.empty()) kept.push_back(call);
  return kept;
}

// Junk between packets (bursts of random bytes) costs none of them: each burst is either taken
// for a message the table lacks or hunted through to the next header.
TEST(ReceiverStream, JunkBetweenPacketsLosesNoPacket) {
  for (uint32_t seed : {1u, 2u, 3u, 20190110u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 9), junk(1, 40);
    Bytes8 clean, stream;
    int bursts = 0;
    for (int i = 0; i < 20000; ++i) {
      if (pick(rng) == 0 && ++bursts)
        for (int n = junk(rng); n > 0; --n) stream.push_back(uint8_t(byte(rng)));
      const size_t start = clean.size();
      AppendRandomPacket(rng, clean);
      stream.insert(stream.end(), clean.begin() + long(start), clean.end());
    }

    Harness cleanRun, junkRun;
    cleanRun.Deliver(rng, clean);
    junkRun.Deliver(rng, stream);
    // Every packet arrives, in order; junk seldom passes for a packet of its own.
    const auto got = WithPayload(junkRun.calls), sent = WithPayload(cleanRun.calls);
    size_t at = 0, extra = 0;
    for (const auto& call : sent) {
      while (at < got.size() && got[at] != call) ++at, ++extra;
      ASSERT_LT(at, got.size()) << "lost: row " << int(call.first);
      ++at;
    }
    extra += got.size() - at;
    EXPECT_LE(extra, size_t(bursts) / 200);
    const auto empty = [](const Harness& h) {
      return h.calls.size() - WithPayload(h.calls).size();
    };
    EXPECT_LE(std::abs(int(empty(junkRun)) - int(empty(cleanRun))), bursts / 200);
  }
}

}  // namespace
}  // namespace kalven6
