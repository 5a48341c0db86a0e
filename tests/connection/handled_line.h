// The module line with the connection room's handlers bound to it, as the station binds them.
#pragma once

#include "connection/link_status.h"
#include "connection/response_handlers.h"
#include "support/module_line.h"

namespace kalven6::testing {

struct HandledLine : ModuleLine {
  explicit HandledLine(SerialPort& port) : ModuleLine(port) {
    BindConnectionHandlers(link, linkStatus);
  }
  LinkStatus linkStatus;
};

}  // namespace kalven6::testing
