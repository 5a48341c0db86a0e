// Opening a capture file for replay. What is not a readable regular file (a directory, a missing
// or unreadable path) is refused in words before anything is read, rather than taken for an empty
// capture; so is a capture whose header is damaged.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "link/capture_header.h"

namespace kalven6 {

// Opens `path` into `file` and reads its header into `header` (none when it was written without
// one), leaving `file` at the module's first byte; the reason when it is no capture that can be
// read.
std::optional<CaptionMessage> OpenCapture(const std::string& path, std::ifstream& file,
                                          std::optional<CaptureHeader>& header);

// The capture's size in bytes (0 when unknown), for progress.
uint64_t CaptureSize(const std::string& path);

}  // namespace kalven6
