// The receive path: cuts what the module sends into packets (a 4-byte header, then the payload its
// byte 1 announces), logs each packet in the IN log, looks its row up and calls the row's handler.
// Bytes that do not yet make a header or a whole payload stay in the port for the next event.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/log_store.h"
#include "link/message_table.h"
#include "link/receive_counters.h"
#include "link/serial_port.h"

namespace kalven6 {

// A handler sees exactly the payload that arrived. The payload sits at the start of a buffer of
// kPayloadCapacity bytes whose rest is zero, so a handler that reads a fixed layout past a short
// payload finds zeros there, never bytes of an earlier packet.
using MessageHandler = std::function<void(std::span<const uint8_t> payload)>;

// "H:hhhhhhhh L:nn D:<first five bytes> <each further byte and a space>".
void AppendPacketLine(std::string& out, MessageHeader header, std::span<const uint8_t> payload);

class Receiver {
 public:
  static constexpr size_t kPayloadCapacity = 256;

  Receiver(ReceiveCounters& counters, StationLogs& logs) : counters_(counters), logs_(logs) {}

  // Binds the handler of a response or event row; unbound rows do nothing.
  void Bind(uint8_t row, MessageHandler handler) { handlers_[row] = std::move(handler); }

  // The port reports `count` waiting bytes (the characters-received event).
  void OnRxChar(SerialPort& port, size_t count);

  bool headerPending() const { return RxHeaderPending; }
  // Forgets a header whose payload can no longer arrive (the port's buffers were purged after the
  // module was reset), so the next bytes are read as a new header.
  void DiscardPendingHeader() { RxHeaderPending = false; }

 private:
  void dispatch();

  ReceiveCounters& counters_;
  StationLogs& logs_;
  std::array<MessageHandler, kMessageTableSize> handlers_{};

  bool RxHeaderPending = false;
  MessageHeader RxHeader;
  uint8_t RxPayloadLength = 0;
  std::array<uint8_t, kPayloadCapacity> payload_{};
  uint8_t payloadUsed_ = 0;  // bytes of the buffer that may be non-zero
  std::string line_;
};

}  // namespace kalven6
