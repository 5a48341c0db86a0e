#include "link/capture_recorder.h"

#include <cerrno>
#include <cstring>

namespace kalven6 {

CaptureRecorder::~CaptureRecorder() {
  Close();
}

bool CaptureRecorder::Open(const std::string& path, const CaptureHeader& header,
                           Existing existing) {
  Close();
  path_ = path;
  bytes_ = 0;
  // "x": created here or not at all, so an existing file is never truncated.
  file_ = std::fopen(path.c_str(), existing == Existing::Keep ? "wbx" : "wb");
  if (!file_) {
    error_ = path + ": " + std::strerror(errno);
    return false;
  }
  error_.clear();
  return Append(EncodeCaptureHeader(header)) && Flush();
}

void CaptureRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CaptureRecorder::Append(std::span<const uint8_t> bytes) {
  if (!file_ || bytes.empty()) return true;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return fail();
  bytes_ += bytes.size();
  return true;
}

bool CaptureRecorder::Flush() {
  if (!file_) return true;
  return std::fflush(file_) == 0 || fail();
}

bool CaptureRecorder::fail() {
  error_ = path_ + ": " + std::strerror(errno);
  Close();
  return false;
}

}  // namespace kalven6
