// The first check of a file to be read: it exists and is not a directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kalven6 {

// The size of the file at `path`; nullopt with `error` set to "cannot open: <reason>" or
// "is a directory, not a <kind>".
std::optional<uint64_t> ReadableFileSize(const std::string& path, const char* kind,
                                         std::string& error);

// "cannot open: <reason of errno>".
std::string CannotOpenText();

}  // namespace kalven6
