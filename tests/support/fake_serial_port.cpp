/*
 * Both directions live in plain containers: read() takes bytes off the front of `input` through
 * peek(), and write() appends to `writes` only while the port is open. Reading and purging work on
 * a closed port too.
 */
#include "support/fake_serial_port.h"

#include <algorithm>

namespace kalven6::testing {

bool FakeSerialPort::open() {
  ++openCalls;
  open_ = openSucceeds;
  return open_;
}

bool FakeSerialPort::write(std::span<const uint8_t> bytes) {
  if (!open_) return false;
  writes.emplace_back(bytes.begin(), bytes.end());
  return true;
}

size_t FakeSerialPort::read(std::span<uint8_t> bytes) {
  const size_t n = peek(bytes);
  input.erase(input.begin(), input.begin() + long(n));
  return n;
}

size_t FakeSerialPort::peek(std::span<uint8_t> bytes) {
  // With 3 bytes waiting and room for 8, this copies and returns 3.
  const size_t n = std::min(bytes.size(), input.size());
  std::copy_n(input.begin(), n, bytes.begin());
  return n;
}

void FakeSerialPort::purge() {
  ++purgeCalls;
  input.clear();
}

std::vector<uint8_t> FakeSerialPort::written() const {
  std::vector<uint8_t> all;
  for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
  return all;
}

}  // namespace kalven6::testing
