// The station's line to the Bluetooth module: the serial port, the module output that logs and
// writes every command (ready as soon as the link is built), the live receive path and the three
// logs. Connection control and the device commands work through this, never through the whole
// station.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "link/encoder.h"
#include "link/log_store.h"
#include "link/receiver.h"
#include "link/serial_port.h"

namespace kalven6 {

class ModuleLink {
 public:
  ModuleLink(SerialPort& port, StationLogs& logs, Receiver& receiver);
  ModuleLink(const ModuleLink&) = delete;
  ModuleLink& operator=(const ModuleLink&) = delete;

  SerialPort& port() { return port_; }
  StationLogs& logs() { return logs_; }
  Receiver& receiver() { return receiver_; }
  const ModuleOutput& output() const { return ModuleOutput_; }

  // Sends a module command through the output; false when the port refused it.
  bool Send(uint8_t row, std::initializer_list<CommandArg> args) {
    return SendCommand(ModuleOutput_, row, args);
  }

  // Opens the port unless it is open; false with openError() set when it cannot be opened or
  // opening is refused (something else owns the receive path: a replayed capture).
  bool OpenPort();
  const std::string& openError() const { return openError_; }
  // From now on every open fails with `reason`; an empty reason lifts the refusal.
  void RefuseOpen(std::string reason) { openRefusal_ = std::move(reason); }
  const std::string& openRefusal() const { return openRefusal_; }

  // Characters-received event of the module port. While held, the waiting bytes stay in the port:
  // for the reconnect sequence's closing purge, or until a long re-filter of the chart is done.
  void OnRxChar(size_t count) {
    if (receiveHolds_ == 0) receiver_.OnRxChar(port_, count);
  }
  // Holds are counted, so each holder releases only its own: reception resumes once every hold is
  // released. A release without a hold does nothing.
  void HoldReceive() { ++receiveHolds_; }
  void ReleaseReceive() {
    if (receiveHolds_ > 0) --receiveHolds_;
  }
  bool receiveHeld() const { return receiveHolds_ > 0; }
  // The sequence sends the stream-on write: the bytes waiting now came before it.
  void MarkStreamRequest() { streamRequestAt_ = port_.bytesWaiting(); }
  // The sequence's closing purge: both port buffers are discarded, and a header read before the
  // module was reset (its payload will never come). A connection-status event that came after
  // the stream-on write is not thrown away with them: the device connected too late for that
  // write, so the event goes to its handler, which asks for the stream again.
  void ClosingPurge();

 private:
  SerialPort& port_;
  StationLogs& logs_;
  Receiver& receiver_;
  ModuleOutput ModuleOutput_;
  std::string openRefusal_;
  std::string openError_;
  int receiveHolds_ = 0;
  size_t streamRequestAt_ = 0;
};

}  // namespace kalven6
