// The receive path: cuts what the module sends into packets (a 4-byte header, then the payload its
// byte 1 announces), logs each packet in the IN log, looks its row up and calls the row's handler.
// Bytes that do not yet make a header or a whole payload stay in the port for the next event.
// Unknown messages, resynchronisations and remainders are reported as records (receive_events.h):
// logged, and handed to whoever listens.
//
// A damaged line (a byte lost, doubled or changed) leaves evidence: a header the module cannot
// have sent, a payload whose length its row's layout does not allow, or a message the table lacks
// that hides one of its headers. The framer then stops trusting the length it was given and
// hunts, byte by byte, for the next plausible header, starting just after the start of the packet
// before the damage (that packet may have run into the next one). A damaged byte so costs at most
// the frame it hits and the next one. On an undamaged stream nothing of this shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/log_store.h"
#include "link/message_table.h"
#include "link/receive_counters.h"
#include "link/receive_events.h"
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

  Receiver(ReceiveCounters& counters, StationLogs& logs) : counters_(&counters), logs_(logs) {}

  // Binds the handler of a response or event row; unbound rows do nothing.
  void Bind(uint8_t row, MessageHandler handler) { handlers_[row] = std::move(handler); }
  // Calls only the handler of `row` from now on (none: every bound handler); the other packets
  // are still framed, logged and counted.
  void DispatchOnly(std::optional<uint8_t> row) { only_ = row; }
  // Where the byte and packet counts go from now on.
  void setCounters(ReceiveCounters& counters) { counters_ = &counters; }
  // Also hands each event, after it was logged, to `report` (none: nobody).
  void setEventReport(ReceiveEventFn report) { report_ = std::move(report); }

  // The port reports `count` waiting bytes (the characters-received event).
  void OnRxChar(SerialPort& port, size_t count);

  bool headerPending() const { return RxHeaderPending; }
  // True when the port's next bytes will be read as a new header: nothing is pending or held back
  // and no hunt for a header is on.
  bool waitsForHeader() const { return !RxHeaderPending && !hunting_ && heldLeft() == 0; }
  // How many more bytes the port must deliver before the framer can take its next step.
  size_t bytesWanted() const;
  // Forgets a header whose payload can no longer arrive (the port's buffers were purged after the
  // module was reset), and any bytes held back for a hunt, so the next bytes are read as a new
  // header.
  void DiscardPendingHeader();
  // Logs and dispatches a packet found outside the stream (among bytes about to be purged) as if
  // it had just been received; the framing state is left as it is.
  void DispatchPacket(MessageHeader header, std::span<const uint8_t> payload);

 private:
  // The next bytes of the stream: those held back first, then the port's (counted as received).
  void take(SerialPort& port, size_t& unread, std::span<uint8_t> out);
  // Moves port bytes behind the held ones until `n` are held; false (noting what the hunt waits
  // for) when the port has too few.
  bool holdAtLeast(SerialPort& port, size_t& unread, size_t n);
  bool packetHolds(std::span<const uint8_t> payload);
  void keepForRescan();
  void resync(std::span<const uint8_t> payload);
  // Drops bytes until the next ones make a plausible header; false when too few are left to tell.
  bool hunt(SerialPort& port, size_t& unread);
  size_t heldLeft() const { return held_.size() - heldAt_; }
  // Zeroes what an earlier, longer payload left behind the current one of `length` bytes.
  void clearBehind(uint8_t length);
  void dispatch(MessageHeader header, uint8_t length);
  void report(const ReceiveEvent& event);

  ReceiveCounters* counters_;
  StationLogs& logs_;
  std::array<MessageHandler, kMessageTableSize> handlers_{};
  std::optional<uint8_t> only_;
  ReceiveEventFn report_;

  bool RxHeaderPending = false;
  MessageHeader RxHeader;
  uint8_t RxPayloadLength = 0;
  std::array<uint8_t, kPayloadCapacity> payload_{};
  uint8_t payloadUsed_ = 0;  // bytes of the buffer that may be non-zero
  std::string line_;

  // Bytes already taken from the port that are framed again after damage, from heldAt_ on.
  std::vector<uint8_t> held_;
  size_t heldAt_ = 0;
  // The packet being framed, and the stretch before it that damage found now would frame again:
  // the last packet of a known row and the unknown messages after it.
  static constexpr size_t kRescanLimit = 1024;
  std::vector<uint8_t> current_;
  std::vector<uint8_t> last_;
  bool hunting_ = false;
  size_t huntWants_ = 4;  // held bytes the hunt needs to judge the next candidate
  size_t reframed_ = 0;   // bytes of the hunt that had already been framed into a packet
  size_t skipped_ = 0;    // bytes of the hunt that belonged to no packet
};

}  // namespace kalven6
