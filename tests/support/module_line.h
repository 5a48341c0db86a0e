// The module line without the station: the logs, a framer with its counters and the module link
// over a port the test owns. Tests of the rooms that work through the link (device commands,
// connection handlers, supervision) build this and nothing above it.
#pragma once

#include "link/log_store.h"
#include "link/module_link.h"
#include "link/receive_counters.h"
#include "link/receiver.h"
#include "link/serial_port.h"

namespace kalven6::testing {

struct ModuleLine {
  explicit ModuleLine(SerialPort& port) : link(port, logs, receiver) {}
  ModuleLine(const ModuleLine&) = delete;
  ModuleLine& operator=(const ModuleLine&) = delete;

  StationLogs logs;
  ReceiveCounters counters;
  Receiver receiver{counters, logs};
  ModuleLink link;
};

}  // namespace kalven6::testing
