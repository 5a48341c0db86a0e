// The words and names of a recording: the dated file name a new capture gets, and the status
// bar's line while one runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/caption.h"

namespace kalven6 {

// Local date and time, as the window's clock gives it.
struct DateTime {
  int year, month, day, hour, minute, second;
};

// "capture-2024-05-01_22-15-03.bin"; `attempt` > 1 adds "-2", "-3" ... for a name that is taken.
std::string DatedCaptureName(const DateTime& at, int attempt = 1);

// "930 B", "10.4 kB", "1.4 MB", "2.0 GB": one decimal, a point whatever the locale.
std::string ByteSizeText(uint64_t bytes);

// "Запись /home/u/.local/share/kalven6/captures/capture-2024-05-01_22-15-03.bin: 1.4 MB,
// 00:12:34" (where the night goes, its size, the time recorded).
CaptionText RecordingStatusText(const std::string& path, uint64_t bytes, int64_t elapsedMs);

// The paths of a run's captures in one line (or one a line): "a.bin, b.bin".
std::string JoinedPaths(const std::vector<std::string>& paths, std::string_view separator);

// Where the night goes while nothing is recorded: "Запись в DIR, когда порт откроется" with a
// capture folder, "Запись не ведётся" without one.
CaptionText IdleRecordingText(const std::string& folder);

}  // namespace kalven6
