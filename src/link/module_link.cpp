#include "link/module_link.h"

#include "link/packet_output.h"

namespace kalven6 {

ModuleLink::ModuleLink(SerialPort& port, StationLogs& logs, Receiver& receiver)
    : port_(port),
      logs_(logs),
      receiver_(receiver),
      ModuleOutput_([this](std::span<const uint8_t> fixed, std::span<const uint8_t> variable) {
        return WriteModulePacket(port_, logs_.out, fixed, variable);
      }) {}

bool ModuleLink::OpenPort() {
  if (port_.isOpen()) return true;
  if (!openRefusal_.empty()) {
    openError_ = openRefusal_;
    return false;
  }
  if (port_.open()) return true;
  openError_ = port_.errorString();
  return false;
}

}  // namespace kalven6
