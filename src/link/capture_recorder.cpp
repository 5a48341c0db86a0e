#include "link/capture_recorder.h"

#include <cerrno>
#include <cstring>

#include "link/capture_body.h"

namespace kalven6 {

CaptureRecorder::~CaptureRecorder() {
  Close();
}

bool CaptureRecorder::Open(const std::string& path, const CaptureHeader& header,
                           Existing existing) {
  Close();
  path_ = path;
  bytes_ = 0;
  run_.clear();
  pending_.clear();
  lastBytesMs_.reset();
  // "x": created here or not at all, so an existing file is never truncated.
  file_ = std::fopen(path.c_str(), existing == Existing::Keep ? "wbx" : "wb");
  if (!file_) {
    error_ = path + ": " + std::strerror(errno);
    return false;
  }
  error_.clear();
  pending_ = EncodeCaptureHeader(header);
  return Flush();
}

void CaptureRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CaptureRecorder::Append(std::span<const uint8_t> bytes, int64_t utcMs, int64_t monotonicMs) {
  if (!file_ || bytes.empty()) return true;
  if (!lastBytesMs_ || monotonicMs - *lastBytesMs_ > kCaptureSilenceMs) {
    EndRun();
    AppendTimeMark(pending_, utcMs);
  }
  lastBytesMs_ = monotonicMs;
  run_.insert(run_.end(), bytes.begin(), bytes.end());
  return true;
}

void CaptureRecorder::EndRun() {
  AppendModuleRecords(pending_, run_);
  run_.clear();
}

bool CaptureRecorder::Flush() {
  if (!file_) return true;
  EndRun();
  if (!pending_.empty()) {
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) return fail();
    bytes_ += pending_.size();
    pending_.clear();
  }
  return std::fflush(file_) == 0 || fail();
}

bool CaptureRecorder::fail() {
  error_ = path_ + ": " + std::strerror(errno);
  Close();
  return false;
}

}  // namespace kalven6
