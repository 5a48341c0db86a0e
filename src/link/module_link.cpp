/*
 * Joins the port, the logs and the receiver into one link: commands go through an output that logs
 * and writes them, opening can be refused, and a closing purge empties the port yet still
 * dispatches late connection-status events.
 */
#include "link/module_link.h"

#include <vector>

#include "link/packet_fit.h"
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

void ModuleLink::ClosingPurge() {
  // Peeked before the purge, which discards these bytes; with a mark of 40, a status event at
  // offset 38 is dropped and one at 40 is dispatched.
  std::vector<uint8_t> waiting(port_.bytesWaiting());
  waiting.resize(port_.peek(waiting));
  const size_t requestAt = streamRequestAt_;
  streamRequestAt_ = 0;
  port_.purge();
  receiver_.DiscardPendingHeader();
  for (const FoundPacket& packet : FindWholePackets(waiting)) {
    if (packet.offset >= requestAt && LookupMessageRow(packet.header) == RowEvtConnectionStatus)
      receiver_.DispatchPacket(packet.header, packet.payload);
  }
}

}  // namespace kalven6
