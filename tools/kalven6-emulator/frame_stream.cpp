#include "frame_stream.h"

#include "link/encoder.h"
#include "link/message_table.h"
#include "packet_bytes.h"

namespace kalven6::emulator {

SampleFrame PackSampleFrame(const WearerSample& a, const WearerSample& b, uint8_t frameSeq) {
  SampleFrame frame{};
  auto put = [&frame](size_t at, const WearerSample& s) {
    frame[at] = uint8_t(s.proximity >> 8);
    frame[at + 1] = uint8_t(s.proximity);
    const int16_t axes[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i) {
      const uint16_t v = uint16_t(axes[i]);
      frame[at + 2 + 2 * i] = uint8_t(v);
      frame[at + 3 + 2 * i] = uint8_t(v >> 8);
    }
  };
  put(0, a);
  frame[8] = frameSeq;
  put(9, b);
  return frame;
}

FrameStream::FrameStream(uint64_t seed, StreamFaults faults)
    : wearer_(seed), faultRng_(seed, 2), faults_(faults) {}

void FrameStream::AppendNext(std::vector<uint8_t>& out) {
  const WearerSample a = wearer_.Next();
  const WearerSample b = wearer_.Next();
  ++framesMade_;
  const SampleFrame frame = PackSampleFrame(a, b, uint8_t(framesMade_));

  if (faults_.dropFrameEvery != 0 && framesMade_ % faults_.dropFrameEvery == 0) {
    ++framesLost_;
  } else {
    AppendPacket(
        out, EncodeCommand(RowEvtAttclientAttributeValue,
                           {int64_t{0}, int64_t{kValueHandle}, int64_t{kValueType}, Bytes{frame}}));
  }
  if (faults_.injectUnknownRate > 0.0 && faultRng_.chance(faults_.injectUnknownRate)) {
    appendUnknown(out);
  }
}

// A well-framed message that no row describes: a class beyond the catalogue, or a message id
// at the end of its class. The station must log it and keep its framing.
void FrameStream::appendUnknown(std::vector<uint8_t>& out) {
  MessageHeader header;
  const bool event = faultRng_.chance(0.5);
  if (faultRng_.chance(0.3)) {
    header.bytes[2] = uint8_t(kClassCount + faultRng_.below(6));
    header.bytes[3] = uint8_t(faultRng_.below(8));
  } else {
    const uint8_t classId = uint8_t(faultRng_.below(kClassCount));
    header.bytes[2] = classId;
    header.bytes[3] = event ? kClassCounts[classId].events : kClassCounts[classId].commands;
  }
  const uint8_t length = uint8_t(faultRng_.below(9));
  header.bytes[0] = event ? 0x80 : 0x00;
  header.bytes[1] = length;
  out.insert(out.end(), header.bytes.begin(), header.bytes.end());
  for (uint8_t i = 0; i < length; ++i) out.push_back(uint8_t(faultRng_.next()));
  ++unknownSent_;
}

}  // namespace kalven6::emulator
