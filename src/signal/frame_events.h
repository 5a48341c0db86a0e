// What the sample pipeline reports about the frames besides their samples, as records: a break in
// the frame sequence and a frame too short to hold its samples. The status log shows each as a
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

using FrameEvent = std::variant<FrameGap, ShortFrame>;
using FrameEventFn = std::function<void(const FrameEvent& event)>;

// The status line: "SyncError 0A 0C (14:03:27.512)" or "Short frame: 12 bytes (14:03:27.512)".
std::string StatusLine(const FrameEvent& event);

}  // namespace kalven6
