#include "link/capture_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace kalven6 {

std::optional<std::string> OpenCapture(const std::string& path, std::ifstream& file,
                                       std::optional<CaptureHeader>& header) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return path + ": " + ec.message();
  if (std::filesystem::is_directory(status)) return path + " is a directory, not a capture";
  errno = 0;
  file.open(path, std::ios::binary);
  if (!file) {
    file.clear();
    return path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be opened");
  }
  CaptureHead head = ReadCaptureHead(file);
  if (head.error) {
    file.close();
    return path + ": " + *head.error;
  }
  header = std::move(head.header);
  return std::nullopt;
}

uint64_t CaptureSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : uint64_t(size);
}

}  // namespace kalven6
