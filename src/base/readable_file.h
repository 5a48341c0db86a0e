// The first check of a file to be read: it exists and is not a directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/caption.h"

namespace kalven6 {

// The size of the file at `path`; nullopt with `error` set to "не открывается: <reason>" or
// "это папка, а не <kind>" (`kind` a caption: "файл CSV").
std::optional<uint64_t> ReadableFileSize(const std::string& path, const char* kind,
                                         CaptionMessage& error);

// "не открывается: <reason of errno>".
CaptionMessage CannotOpenText();

}  // namespace kalven6
