/*
 * Writes bytes through a stdio handle that is null whenever nothing is being recorded: Open
 * replaces it, Append flushes every block, and a failed write closes it, so later blocks are
 * dropped while error_ keeps the reason.
 */
#include "signal/capture_recorder.h"

#include <cerrno>
#include <cstring>

namespace kalven6 {

CaptureRecorder::~CaptureRecorder() {
  if (file_) std::fclose(file_);
}

bool CaptureRecorder::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = path + ": " + std::strerror(errno);
    return false;
  }
  error_.clear();
  return true;
}

void CaptureRecorder::Append(std::span<const uint8_t> bytes) {
  if (!file_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0) {
    error_ = std::string("capture write failed: ") + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
  }
}

}  // namespace kalven6
