// What the framer reports besides the packets it dispatches, as records: a message the table
// lacks, a resynchronisation after damage, bytes left over at the end of a delivery. The logs
// show each as a line (LogReceiveEvent); nobody reads the line back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "link/log_store.h"

namespace kalven6 {

// A packet whose header names no row of the message table; it was logged and not dispatched.
struct UnknownMessage {
  uint8_t classId = 0;
  uint8_t messageId = 0;
  bool operator==(const UnknownMessage&) const = default;
};

// The framer found a plausible header again after damage, dropping bytes that belonged to no
// packet.
struct Resync {
  uint64_t skippedBytes = 0;
  bool operator==(const Resync&) const = default;
};

// Bytes of a delivery that do not yet make a header or a whole payload; they wait in the port.
struct RxRemainder {
  uint64_t bytes = 0;
  bool operator==(const RxRemainder&) const = default;
};

using ReceiveEvent = std::variant<UnknownMessage, Resync, RxRemainder>;
using ReceiveEventFn = std::function<void(const ReceiveEvent& event)>;

// "ERROR: Message not found:C:M", "ERROR: Resync, skipped N bytes", "Ostatok RX: N".
std::string ReceiveEventLine(const ReceiveEvent& event);

// Adds the event's line to its log: an unknown message and a resynchronisation to the IN log
// (the unknown message's line ends in a line break there and skips the overflow test), a
// remainder to the status log as a frequent line.
void LogReceiveEvent(StationLogs& logs, const ReceiveEvent& event);

}  // namespace kalven6
