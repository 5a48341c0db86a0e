// The module's serial line as the core sees it. The station puts QSerialPort behind it; tests use a
// pseudo-terminal or an in-memory fake; the replay tool a captured byte stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kalven6 {

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens with the configured settings; false with errorString() set on failure.
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Blocking write of all bytes; false when the port is not open or the write fails.
  virtual bool write(std::span<const uint8_t> bytes) = 0;
  // Reads up to bytes.size() of the waiting bytes; returns how many were read.
  virtual size_t read(std::span<uint8_t> bytes) = 0;
  // Copies up to bytes.size() of the waiting bytes without taking them (they are not read: a
  // recording never sees them); returns how many were copied.
  virtual size_t peek(std::span<uint8_t> bytes) = 0;
  virtual size_t bytesWaiting() const = 0;
  // Discards the input and output buffers.
  virtual void purge() = 0;
  virtual std::string errorString() const = 0;
};

}  // namespace kalven6
