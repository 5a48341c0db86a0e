// Helpers of the signal tests: a recording series sink (samples, labels and gaps) and attribute
// value events on the wire.
#pragma once

#include <cstdint>
#include <vector>

#include "base/series_sink.h"
#include "link/encoder.h"
#include "link/message_table.h"
#include "signal/sample_frame.h"

namespace kalven6::testing {

struct RecordingSink : SeriesSink {
  std::vector<SampleValues> values;
  std::vector<int32_t> labels;
  std::vector<int32_t> follow;
  std::vector<FrameGap> gaps;
  std::vector<size_t> valuesAtGap;  // samples appended before each gap was noted
  void AppendSample(const SampleValues& v, int32_t label) override {
    values.push_back(v);
    labels.push_back(label);
  }
  void FollowNewest(int32_t n) override { follow.push_back(n); }
  void NoteGap(const FrameGap& gap) override {
    gaps.push_back(gap);
    valuesAtGap.push_back(values.size());
  }
};

// The whole packet of an attribute value event carrying `value`.
inline std::vector<uint8_t> AttributeValuePacket(std::span<const uint8_t> value) {
  const EncodedPacket p = EncodeCommand(RowEvtAttclientAttributeValue,
                                        {int64_t(0), int64_t(0x0011), int64_t(1), Bytes{value}});
  std::vector<uint8_t> bytes(p.fixedPiece().begin(), p.fixedPiece().end());
  bytes.insert(bytes.end(), p.variable.begin(), p.variable.end());
  return bytes;
}

// The event's parameters (what the handler gets) for a frame value.
inline std::vector<uint8_t> FrameParameters(std::span<const uint8_t> value) {
  std::vector<uint8_t> packet = AttributeValuePacket(value);
  return {packet.begin() + 4, packet.end()};
}

}  // namespace kalven6::testing
