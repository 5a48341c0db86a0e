// A break in the frame sequence: a frame arrived whose sequence number does not follow the one
// before it, so frames were lost just before it (or, on a damaged line, one came twice). The
// sample pipeline reports it right after handing on that frame's samples; the chart keeps it,
// the status log shows it as a line.
#pragma once

#include <cstdint>
#include <string>

namespace kalven6 {

struct FrameGap {
  int64_t sample = 0;        // the frame's first sample: the lost frames lie just before it
  uint8_t expected = 0;      // the sequence number after the previous frame's
  uint8_t received = 0;      // the frame's own
  int32_t labelMsOfDay = 0;  // the time label of the frame's samples

  // Frames missing between the previous frame and this one, as far as the 8-bit sequence number
  // tells.
  int framesLost() const { return uint8_t(received - expected); }
  bool operator==(const FrameGap&) const = default;
};

// "SyncError LL SS (hh:nn:ss.zzz)": LL the previous frame's sequence number, SS the frame's, both
// in hexadecimal, then the frame's time label.
std::string FrameGapLine(const FrameGap& gap);

// What the exports say of frames lost over `lostMs` milliseconds: "Gap: 3 frames lost (0.375 s)".
std::string GapWords(int64_t lostMs);

}  // namespace kalven6
