// The words and names of a recording: the dated file name a new capture gets, and the status
// bar's line while one runs.
#pragma once

#include <cstdint>
#include <string>

namespace kalven6 {

// Local date and time, as the window's clock gives it.
struct DateTime {
  int year, month, day, hour, minute, second;
};

// "capture-2024-05-01_22-15-03.bin"; `attempt` > 1 adds "-2", "-3" ... for a name that is taken.
std::string DatedCaptureName(const DateTime& at, int attempt = 1);

// "Recording capture-2024-05-01_22-15-03.bin: 1.4 MB, 00:12:34" (the file's name without its
// folder, the size in bytes, kB or MB, the time recorded).
std::string RecordingStatusText(const std::string& path, uint64_t bytes, int64_t elapsedMs);

}  // namespace kalven6
