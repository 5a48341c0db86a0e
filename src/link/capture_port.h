// A recorded module capture (the raw bytes the module sent on the serial line) as a serial port:
// it stands in for the module port of the live receive road and hands the receiver one whole
// packet per characters-received event, as a port delivering packet by packet would, so the
// framer, the dispatch and everything behind them see the recording exactly as they saw it live.
// Nothing can be written to it. The capture is read as a stream (a file or a pipe): memory stays
// flat however long it is. A body with time marks tells each mark as the packet it stands before
// is handed over.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <vector>

#include "link/capture_body.h"
#include "link/message_table.h"
#include "link/receiver.h"
#include "link/serial_port.h"

namespace kalven6 {

class CapturePort : public SerialPort {
 public:
  // `capture` stands at the body's first byte not in `lead` (the bytes read with the header).
  explicit CapturePort(std::istream& capture, bool timeMarks = false,
                       std::vector<uint8_t> lead = {})
      : body_(capture, timeMarks, std::move(lead)) {}

  // Told each time mark (its milliseconds since 1970, UTC) before the bytes after it are handed
  // over.
  void setTimeMarkReport(std::function<void(int64_t utcMs)> report) {
    markReport_ = std::move(report);
  }

  // Hands the next whole packet to `receiver` and returns its header. While the receiver hunts
  // for a header after damage, hands it the bytes it asks for instead and returns an all-zero
  // header. When no whole packet is left, hands what remains over once (the receiver reports it
  // as a remainder) and returns nothing, as it does on every later call.
  std::optional<MessageHeader> FeedPacket(Receiver& receiver);

  bool done() const { return done_; }
  // The capture could not be read to its end (a directory, an I/O error, a damaged body): what
  // came before was handed over, nothing after it. fault() says why.
  bool readFailed() const { return body_.fault().has_value(); }
  const std::optional<CaptionMessage>& fault() const { return body_.fault(); }
  // Bytes of the body read from the capture so far.
  uint64_t bytesRead() const { return body_.bytesRead(); }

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
  // Hands `n` waiting bytes to the receiver, the time marks before them told first.
  void Hand(Receiver& receiver, size_t n);

  CaptureBodyReader body_;
  std::function<void(int64_t)> markReport_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  uint64_t handed_ = 0;  // module bytes handed to the receiver so far
  bool done_ = false;
};

}  // namespace kalven6
