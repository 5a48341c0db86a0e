#include "link/capture_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace kalven6 {

std::optional<std::string> OpenCapture(const std::string& path, CaptureInput& capture) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return path + ": " + ec.message();
  if (std::filesystem::is_directory(status)) return path + " is a directory, not a capture";
  errno = 0;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) return path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be opened");
  capture = CaptureInput();
  capture.path = path;
  if (std::filesystem::is_regular_file(status)) capture.size = CaptureSize(path);
  if (std::optional<std::string> refused = ReadCaptureInput(*file, capture))
    return path + ": " + *refused;
  capture.file = std::move(file);
  return std::nullopt;
}

std::optional<std::string> ReadCaptureInput(std::istream& stream, CaptureInput& capture) {
  CaptureHead head = ReadCaptureHead(stream);
  if (head.error) return std::move(head.error);
  capture.header = std::move(head.header);
  if (capture.header) {
    capture.start = capture.header->start;
    capture.zone = capture.header->zone;
  }
  capture.timeMarks = head.timeMarks;
  capture.lead = std::move(head.lead);
  capture.body = &stream;
  return std::nullopt;
}

uint64_t CaptureSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : uint64_t(size);
}

}  // namespace kalven6
