/*
 * Converts between the 17 value bytes and a SampleFrame, with the same offsets for decoding and
 * encoding, so an encoded frame decodes to itself once the event's five leading bytes are put
 * before it.
 */
#include "signal/sample_frame.h"

namespace kalven6 {

namespace {

constexpr size_t kSampleBOffset = 9;
constexpr size_t kSeqOffset = 8;

Sample DecodeSample(const uint8_t* p) {
  Sample s;
  s.proximity = uint16_t((p[0] << 8) | p[1]);
  for (int axis = 0; axis < 3; ++axis) {
    // Joined as unsigned first, then read as signed: bytes 0x18 0xFC make 0xFC18, which is -1000.
    s.acc[axis] = int16_t(uint16_t(p[2 + 2 * axis] | (p[3 + 2 * axis] << 8)));
  }
  return s;
}

void EncodeSample(const Sample& s, uint8_t* p) {
  p[0] = uint8_t(s.proximity >> 8);
  p[1] = uint8_t(s.proximity);
  for (int axis = 0; axis < 3; ++axis) {
    const auto v = uint16_t(s.acc[axis]);
    p[2 + 2 * axis] = uint8_t(v);
    p[3 + 2 * axis] = uint8_t(v >> 8);
  }
}

}  // namespace

size_t ReceivedValueLength(std::span<const uint8_t> parameters) {
  // The test keeps the unsigned subtraction from wrapping: 3 parameter bytes give 0, not a huge
  // length.
  return parameters.size() > kSampleFrameOffset ? parameters.size() - kSampleFrameOffset : 0;
}

std::optional<SampleFrame> DecodeSampleFrame(std::span<const uint8_t> parameters) {
  // Must precede the reads below, which need 22 parameter bytes in all.
  if (ReceivedValueLength(parameters) < kSampleFrameSize) return std::nullopt;
  const uint8_t* v = parameters.data() + kSampleFrameOffset;
  SampleFrame frame;
  frame.samples[0] = DecodeSample(v);
  frame.FrameSeq = v[kSeqOffset];
  frame.samples[1] = DecodeSample(v + kSampleBOffset);
  return frame;
}

std::array<uint8_t, kSampleFrameSize> EncodeSampleFrame(const SampleFrame& frame) {
  std::array<uint8_t, kSampleFrameSize> value{};
  EncodeSample(frame.samples[0], value.data());
  value[kSeqOffset] = frame.FrameSeq;
  EncodeSample(frame.samples[1], value.data() + kSampleBOffset);
  return value;
}

}  // namespace kalven6
