// Replays a capture (the raw bytes the module sent on the serial line) through the station's own
// receive path: the framer, the dispatch and the sample pipeline, exactly as live, one packet per
// characters-received event. The capture is read as a stream, so memory stays flat however long
// it is. Time labels come from a clock that starts at 00:00:00.000 and advances 125 ms (one
// frame at 16 samples per second) after every attribute value event.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "signal/series_sink.h"

namespace kalven6 {

struct ReplayCounts {
  uint64_t bytes = 0;    // bytes read from the capture
  uint64_t packets = 0;  // whole packets handed to the framer
  int32_t samples = 0;   // GlobalDataLen at the end
};

// Status lines (sequence errors, short frames, unknown messages, a trailing remainder) go to
// `status` in the order they arise.
ReplayCounts ReplayCapture(std::istream& capture, SeriesSink& sink,
                           const std::function<void(const std::string&)>& status);

}  // namespace kalven6
