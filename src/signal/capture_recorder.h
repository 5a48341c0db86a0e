// Records a capture: every byte read from the module port, appended to a file as it arrives, so
// that kalven6-replay can reproduce what the station saw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace kalven6 {

class CaptureRecorder {
 public:
  CaptureRecorder() = default;
  CaptureRecorder(const CaptureRecorder&) = delete;
  CaptureRecorder& operator=(const CaptureRecorder&) = delete;
  ~CaptureRecorder();

  // Starts a new capture file (an existing one is replaced). On failure, false and error() says
  // why.
  bool Open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // Appends and flushes, so the capture survives an abrupt end of the program.
  void Append(std::span<const uint8_t> bytes);
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace kalven6
