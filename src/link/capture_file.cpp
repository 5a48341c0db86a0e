/*
 * Opens a capture by path and prepares it for replay. OpenCapture checks the path, opens the file
 * and leaves the header to ReadCaptureInput, which also serves a stream the caller already has.
 * Errors come back as messages, and no value means success.
 */
#include "link/capture_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace kalven6 {

std::optional<CaptionMessage> OpenCapture(const std::string& path, CaptureInput& capture) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return CaptionMessage::Plain(path + ": " + ec.message());
  if (std::filesystem::is_directory(status))
    return CaptionMessage{KALVEN6_CAPTION("Caption", "%1 — папка, а не запись модуля"), {path}};
  // Cleared so that a nonzero value after the open comes from the open and not from an earlier
  // call.
  errno = 0;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) {
    if (errno != 0) return CaptionMessage::Plain(path + ": " + std::strerror(errno));
    return CaptionMessage{KALVEN6_CAPTION("Caption", "%1: не открывается"), {path}};
  }
  // Starts from an empty capture, so nothing of one opened before remains.
  capture = CaptureInput();
  capture.path = path;
  if (std::filesystem::is_regular_file(status)) capture.size = CaptureSize(path);
  if (std::optional<CaptionMessage> refused = ReadCaptureInput(*file, capture))
    return CaptionMessage::Plain(path + ": ") + *refused;
  // Moving the unique_ptr does not move the stream itself, so the body pointer set by
  // ReadCaptureInput stays valid.
  capture.file = std::move(file);
  return std::nullopt;
}

std::optional<CaptionMessage> ReadCaptureInput(std::istream& stream, CaptureInput& capture) {
  CaptureHead head = ReadCaptureHead(stream);
  if (head.error) return std::move(head.error);
  capture.header = std::move(head.header);
  // Without a header, start and zone keep what the caller put there.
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
