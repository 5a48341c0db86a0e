// An in-memory serial port: tests push bytes in as the module would and read back every write.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "link/serial_port.h"

namespace kalven6::testing {

class FakeSerialPort : public SerialPort {
 public:
  bool openSucceeds = true;
  int openCalls = 0;
  int purgeCalls = 0;
  std::vector<std::vector<uint8_t>> writes;  // one entry per write call, in order
  std::deque<uint8_t> input;                 // bytes waiting to be read

  bool open() override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  bool write(std::span<const uint8_t> bytes) override;
  size_t read(std::span<uint8_t> bytes) override;
  size_t peek(std::span<uint8_t> bytes) override;
  size_t bytesWaiting() const override { return input.size(); }
  void purge() override;
  std::string errorString() const override { return open_ ? "" : "port not open"; }

  void push(std::span<const uint8_t> bytes) {
    input.insert(input.end(), bytes.begin(), bytes.end());
  }
  // All written bytes concatenated.
  std::vector<uint8_t> written() const;

 private:
  bool open_ = false;
};

}  // namespace kalven6::testing
