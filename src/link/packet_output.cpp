/*
 * Turns each outgoing packet into one log line and two port writes.
 */
#include "link/packet_output.h"

#include "base/hex.h"

namespace kalven6 {

std::string OutLogLine(std::span<const uint8_t> fixed, std::span<const uint8_t> variable) {
  std::string line;
  line.reserve(2 * (fixed.size() + variable.size()) + 16);
  AppendHex(line, fixed);
  line += " [";
  AppendDecimal(line, fixed.size());
  line += "] ";
  AppendHex(line, variable);
  line += " [";
  AppendDecimal(line, variable.size());
  line += "]";
  return line;
}

bool WriteModulePacket(SerialPort& port, LogStore& outLog, std::span<const uint8_t> fixed,
                       std::span<const uint8_t> variable) {
  // Logged before writing, so a refused packet still shows in the log. When the fixed piece is
  // refused, the variable piece is not written at all.
  outLog.add(OutLogLine(fixed, variable));
  if (!port.write(fixed)) return false;
  return port.write(variable);
}

}  // namespace kalven6
