#include "base/readable_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kalven6 {

std::optional<uint64_t> ReadableFileSize(const std::string& path, const char* kind,
                                         std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = CannotOpenText();
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    error = std::string("is a directory, not a ") + kind;
    return std::nullopt;
  }
  return uint64_t(st.st_size);
}

std::string CannotOpenText() {
  return std::string("cannot open: ") + std::strerror(errno);
}

}  // namespace kalven6
