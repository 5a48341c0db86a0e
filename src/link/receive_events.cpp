/*
 * Renders the framer's events as text, with one overload per event type, then routes each line to
 * a log by that same type.
 */
#include "link/receive_events.h"

#include "base/hex.h"

namespace kalven6 {

namespace {

std::string Line(const UnknownMessage& m) {
  std::string line = "ERROR: Message not found:";
  AppendDecimal(line, m.classId);
  line.push_back(':');
  AppendDecimal(line, m.messageId);
  return line;
}

std::string Line(const Resync& r) {
  std::string line = "ERROR: Resync, skipped ";
  AppendDecimal(line, r.skippedBytes);
  line += " bytes";
  return line;
}

std::string Line(const RxRemainder& r) {
  std::string line = "Ostatok RX: ";
  AppendDecimal(line, r.bytes);
  return line;
}

}  // namespace

std::string ReceiveEventLine(const ReceiveEvent& event) {
  // The visit picks the overload by the type held, so a new alternative in the variant needs its
  // own overload to compile.
  return std::visit([](const auto& e) { return Line(e); }, event);
}

void LogReceiveEvent(StationLogs& logs, const ReceiveEvent& event) {
  std::string line = ReceiveEventLine(event);
  if (std::holds_alternative<UnknownMessage>(event)) {
    line.push_back('\n');
    logs.in.addUnchecked(std::move(line));
  } else if (std::holds_alternative<Resync>(event)) {
    logs.in.add(std::move(line));
  } else {
    // Remainders get here by elimination; a type added to the variant would land here too, unless
    // given its own branch.
    logs.LogFrequentEvent(std::move(line));
  }
}

}  // namespace kalven6
