// The module output: logs each sent packet in the OUT log and writes it to the port in two writes,
// the fixed piece and then the variable piece.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "link/log_store.h"
#include "link/serial_port.h"

namespace kalven6 {

// "<fixed hex> [<n>] <variable hex> [<m>]", upper case, no separators inside a piece.
std::string OutLogLine(std::span<const uint8_t> fixed, std::span<const uint8_t> variable);

// Logs the line, then writes. Returns false (after logging) when the port refuses the write.
bool WriteModulePacket(SerialPort& port, LogStore& outLog, std::span<const uint8_t> fixed,
                       std::span<const uint8_t> variable);

}  // namespace kalven6
