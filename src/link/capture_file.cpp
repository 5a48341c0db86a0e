#include "link/capture_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace kalven6 {

std::optional<CaptionMessage> OpenCapture(const std::string& path, std::ifstream& file,
                                          std::optional<CaptureHeader>& header) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return CaptionMessage::Plain(path + ": " + ec.message());
  if (std::filesystem::is_directory(status))
    return CaptionMessage{KALVEN6_CAPTION("Caption", "%1 — папка, а не запись модуля"), {path}};
  errno = 0;
  file.open(path, std::ios::binary);
  if (!file) {
    file.clear();
    if (errno != 0) return CaptionMessage::Plain(path + ": " + std::strerror(errno));
    return CaptionMessage{KALVEN6_CAPTION("Caption", "%1: не открывается"), {path}};
  }
  CaptureHead head = ReadCaptureHead(file);
  if (head.error) {
    file.close();
    return CaptionMessage::Plain(path + ": ") + *head.error;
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
