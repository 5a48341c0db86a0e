// What the sample pipeline reports about the frames besides their samples, as records: a break in
// the frame sequence, a stream's first frame numbered other than 1 and a frame too short to hold
// its samples. The status log shows each as a
// line; nobody reads the line back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "base/frame_gap.h"

namespace kalven6 {

// An attribute value too short to hold both samples: nothing of it was processed or counted.
struct ShortFrame {
  size_t length = 0;  // bytes of the value that arrived
  int32_t labelMsOfDay = 0;
  bool operator==(const ShortFrame&) const = default;
};

// A stream's first frame whose sequence number is not 1. The log compares it with 00, as if a
// frame 00 had come before ("SyncError 00 NN"); no frame of this stream was lost before it, so it
// is no break in the sequence and the chart keeps no gap for it.
struct FirstFrame {
  uint8_t received = 0;
  int32_t labelMsOfDay = 0;
  bool operator==(const FirstFrame&) const = default;
};

using FrameEvent = std::variant<FrameGap, FirstFrame, ShortFrame>;
using FrameEventFn = std::function<void(const FrameEvent& event)>;

// The status line: "SyncError 0A 0C (14:03:27.512)", "SyncError 00 05 (14:03:27.512)" or
// "Short frame: 12 bytes (14:03:27.512)".
std::string StatusLine(const FrameEvent& event);

}  // namespace kalven6
