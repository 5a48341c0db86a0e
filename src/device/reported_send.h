// Sending a module command from a control or a handler: a write that the port refuses is not
// passed over in silence but logged in the status log with the port's reason.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "link/encoder.h"
#include "link/module_link.h"

namespace kalven6 {

// "Error COM write (<what>): <reason>".
std::string RefusedWriteLine(std::string_view what, std::string_view reason);

// Sends through the link; returns false, after logging RefusedWriteLine, when the port refused
// the packet.
bool SendReported(ModuleLink& link, std::string_view what, uint8_t row,
                  std::initializer_list<CommandArg> args);

}  // namespace kalven6
