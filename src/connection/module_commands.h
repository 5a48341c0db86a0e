// The module commands of the connection controls. The manual buttons, the launch connect, the
// reconnect sequence and the connection-status handler all send through here, so each command has
// one definition. A write the port refuses is logged ("Error COM write (...)") and gives false.
#pragma once

#include <array>
#include <cstdint>

#include "device/device_address.h"
#include "link/module_link.h"

namespace kalven6 {

enum class ModuleCommand {
  Reset,             // ble_cmd_system_reset, boot mode 0
  GetInfo,           // ble_cmd_system_get_info
  ConnectManual,     // ble_cmd_gap_connect_direct to ConnectAddress, 60/76/100/0
  ConnectAction,     // ble_cmd_gap_connect_direct to ActionAddress, 12/12/300/0
  Disconnect,        // ble_cmd_connection_disconnect, connection 0
  DataConfigStream,  // attribute write: connection 0, DataConfigHandle, one byte 2
  DataConfigIdle,    // attribute write: connection 0, DataConfigHandle, one byte 0
  Handle13On,        // attribute write: connection 1, handle 13, one byte 1
  Handle13Off,       // attribute write: connection 1, handle 13, one byte 0
};

// Connection parameters of ble_cmd_gap_connect_direct (intervals in 1.25 ms, time-out in 10 ms).
struct ConnectParams {
  int addressType;
  int intervalMin;
  int intervalMax;
  int timeout;
  int latency;
};
constexpr ConnectParams kManualConnect{0, 60, 76, 100, 0};
constexpr ConnectParams kActionConnect{0, 12, 12, 300, 0};

bool SendModuleCommand(ModuleLink& link, ModuleCommand command, const DeviceAddresses& addresses);

// The data-configuration write alone (it needs no address).
bool SendDataConfig(ModuleLink& link, uint8_t value);

// A manual button: its control name, exact caption and command; "Reset" also closes the port.
struct ModuleButtonDef {
  const char* control;
  const char* caption;
  ModuleCommand command;
  bool closesPort;
};
extern const std::array<ModuleButtonDef, 8> kModuleButtons;

// Runs a manual button: the command, then (for "Reset") closing the port if it is open.
void RunModuleButton(ModuleLink& link, const ModuleButtonDef& button,
                     const DeviceAddresses& addresses);

}  // namespace kalven6
