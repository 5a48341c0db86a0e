/*
 * Sends a module command through the link and, when the write is refused, logs a line that pairs
 * the caller's caption with the port's error text.
 */
#include "device/reported_send.h"

namespace kalven6 {

std::string RefusedWriteLine(std::string_view what, std::string_view reason) {
  std::string line = "Error COM write (";
  line += what;
  line += "): ";
  // An empty reason still gives a complete line, ending in "write refused".
  line += reason.empty() ? std::string_view("write refused") : reason;
  return line;
}

bool SendReported(ModuleLink& link, std::string_view what, uint8_t row,
                  std::initializer_list<CommandArg> args) {
  if (link.Send(row, args)) return true;
  link.logs().LogEvent(RefusedWriteLine(what, link.port().errorString()));
  return false;
}

}  // namespace kalven6
