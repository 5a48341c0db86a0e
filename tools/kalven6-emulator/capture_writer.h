// A recorded module byte stream for replay: the attribute value events of a streaming device,
// written straight into a file as fast as the disk takes them, after a capture header when one
// is given (and then with the time its first byte came, at the header's start).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame_stream.h"
#include "link/capture_header.h"
#include "link/line_faults.h"

namespace kalven6::emulator {

struct CaptureSummary {
  uint64_t frames = 0;      // frames the device made (recorded time × 8)
  uint64_t framesLost = 0;  // of them, not sent
  uint64_t unknownSent = 0;
  LineFaultCounts lineFaults;
  uint64_t bytes = 0;  // the module's bytes, without the header
};

// Frames for `durationS` seconds of recorded time, rounded down to whole frames.
uint64_t CaptureFrameCount(double durationS);

// Writes the capture; false with `error` set when the file cannot be written.
bool WriteCapture(const std::string& path, const std::optional<CaptureHeader>& header,
                  double durationS, uint64_t seed, StreamFaults faults, LineFaultSpacing lineFaults,
                  CaptureSummary& summary, std::string& error);

}  // namespace kalven6::emulator
