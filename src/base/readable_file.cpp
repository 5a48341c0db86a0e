/*
 * Finds a file's size by stat alone, without opening it, and puts a failure into a caption.
 */
#include "base/readable_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kalven6 {

std::optional<uint64_t> ReadableFileSize(const std::string& path, const char* kind,
                                         CaptionMessage& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = CannotOpenText();
    return std::nullopt;
  }
  // stat succeeds on a folder too, so it is refused here.
  if (S_ISDIR(st.st_mode)) {
    error = CaptionMessage(KALVEN6_CAPTION("Caption", "это папка, а не ")) + CaptionMessage(kind);
    return std::nullopt;
  }
  return uint64_t(st.st_size);
}

// Reads errno, so it must follow the failed call directly.
CaptionMessage CannotOpenText() {
  return {KALVEN6_CAPTION("Caption", "не открывается: %1"), {std::strerror(errno)}};
}

}  // namespace kalven6
