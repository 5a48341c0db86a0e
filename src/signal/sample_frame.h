// The value of one device update: two samples of proximity (big-endian u16) and acceleration X, Y,
// Z (little-endian s16), and the frame sequence number. 17 bytes:
//   0-1 prox A, 2-3 X A, 4-5 Y A, 6-7 Z A, 8 FrameSeq, 9-10 prox B, 11-12 X B, 13-14 Y B, 15-16 Z
//   B.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kalven6 {

constexpr size_t kSampleFrameSize = 17;
// Where the value starts in the attribute value event's parameters (connection, handle, type,
// value length, value).
constexpr size_t kSampleFrameOffset = 5;

struct Sample {
  uint16_t proximity = 0;
  std::array<int16_t, 3> acc{};  // X, Y, Z
};

struct SampleFrame {
  std::array<Sample, 2> samples;  // A, then B
  uint8_t FrameSeq = 0;
};

// The frame carried by an attribute value event's parameters, or none when fewer than 17 value
// bytes arrived. Longer values are cut to 17 bytes; connection, handle, type and the declared value
// length are not examined.
std::optional<SampleFrame> DecodeSampleFrame(std::span<const uint8_t> parameters);
// How many value bytes arrived after the value length byte.
size_t ReceivedValueLength(std::span<const uint8_t> parameters);

// The 17 value bytes of a frame (for emulators and tests).
std::array<uint8_t, kSampleFrameSize> EncodeSampleFrame(const SampleFrame& frame);

}  // namespace kalven6
