// Replay of a recorded module capture (the raw bytes the module sent on the serial line): the
// bytes reach the receive path through an in-memory serial port, a chunk of whole packets at a
// time, so the same framer, dispatch and pipeline handle them as live data while the caller keeps
// its event loop running between chunks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/receiver.h"
#include "link/serial_port.h"

namespace kalven6 {

// The whole capture file, or the reason it could not be read.
struct CaptureFile {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when read
};
CaptureFile ReadCaptureFile(const std::string& path);

class CaptureFeed : private SerialPort {
 public:
  explicit CaptureFeed(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // Releases the next packets (about `budget` bytes, whole packets only) to the receiver.
  // Returns the bytes released.
  size_t FeedChunk(Receiver& receiver, size_t budget);

  bool done() const { return released_ == bytes_.size(); }
  size_t total() const { return bytes_.size(); }
  size_t fed() const { return released_; }

 private:
  // The in-memory port: bytes released but not yet read are waiting.
  bool open() override { return true; }
  void close() override {}
  bool isOpen() const override { return true; }
  bool write(std::span<const uint8_t>) override { return false; }
  size_t read(std::span<uint8_t> out) override;
  size_t bytesWaiting() const override { return released_ - read_; }
  void purge() override { read_ = released_; }
  std::string errorString() const override { return {}; }

  std::vector<uint8_t> bytes_;
  size_t released_ = 0;
  size_t read_ = 0;
};

}  // namespace kalven6
