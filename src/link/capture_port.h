// A recorded module capture (the raw bytes the module sent on the serial line) as a serial port:
// it stands in for the module port of the live receive road and hands the receiver one whole
// packet per characters-received event, as a port delivering packet by packet would, so the
// framer, the dispatch and everything behind them see the recording exactly as they saw it live.
// Nothing can be written to it. The capture is read as a stream: memory stays flat however long
// it is.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <vector>

#include "link/message_table.h"
#include "link/receiver.h"
#include "link/serial_port.h"

namespace kalven6 {

class CapturePort : public SerialPort {
 public:
  explicit CapturePort(std::istream& capture) : in_(capture) {}

  // Hands the next whole packet to `receiver` and returns its header. While the receiver hunts
  // for a header after damage, hands it the bytes it asks for instead and returns an all-zero
  // header. When no whole packet is left, hands what remains over once (the receiver reports it
  // as a remainder) and returns nothing, as it does on every later call.
  std::optional<MessageHeader> FeedPacket(Receiver& receiver);

  bool done() const { return done_; }
  // The capture could not be read to its end (a directory, an I/O error): what came before was
  // handed over, nothing after it.
  bool readFailed() const { return readFailed_; }
  // Bytes read from the capture so far.
  uint64_t bytesRead() const { return bytesRead_; }

  // The port: the bytes read from the capture and not yet taken by the receiver wait here.
  bool open() override { return true; }
  void close() override {}
  bool isOpen() const override { return true; }
  bool write(std::span<const uint8_t>) override { return false; }
  size_t read(std::span<uint8_t> bytes) override;
  size_t peek(std::span<uint8_t> bytes) override;
  size_t bytesWaiting() const override { return buffer_.size() - at_; }
  void purge() override { at_ = buffer_.size(); }
  std::string errorString() const override { return "a capture is read, never written"; }

 private:
  // Makes at least `n` bytes wait, unless the capture ends first.
  void Fill(size_t n);

  std::istream& in_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  uint64_t bytesRead_ = 0;
  bool done_ = false;
  bool readFailed_ = false;
};

}  // namespace kalven6
