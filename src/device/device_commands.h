// The device command set: every control that writes a command into the device's command attribute
// (`CommandHandle`), with its caption, opcode and argument source. The window builds its controls
// from these tables and sends through SendDeviceCommand.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/module_link.h"

namespace kalven6 {

// A spin edit whose value is sent to the device.
struct DeviceSpinDef {
  const char* name;   // "SpinEdit13"
  const char* label;  // text shown beside the field ("" when the button names it)
  int minimum;
  int maximum;
  int step;
  int defaultValue;
};

struct DeviceCommandDef {
  const char* control;            // the button, or the spin edit whose change sends it
  const char* caption;            // the button's caption; empty for a spin edit's own command
  const char* command;            // "CmdLedOn"
  std::optional<uint8_t> opcode;  // none: the argument alone is sent (one byte)
  uint8_t fixedArgument;          // used when `spin` is null
  const char* spin;               // spin edit supplying the argument, or null
  int divisor;                    // the spin value is divided by this (truncated) before sending
};

extern const std::array<DeviceSpinDef, 5> kDeviceSpins;
extern const std::array<DeviceCommandDef, 16> kDeviceCommands;

const DeviceSpinDef& SpinDef(std::string_view spin);

// The bytes written to `CommandHandle`: opcode and argument, or the argument alone. The argument
// is the spin value divided by the row's divisor, its low 8 bits.
struct DeviceCommandBytes {
  std::array<uint8_t, 2> bytes{};
  uint8_t length = 0;
  std::span<const uint8_t> span() const { return {bytes.data(), length}; }
};
DeviceCommandBytes BuildDeviceCommand(const DeviceCommandDef& def, int spinValue = 0);

// ble_cmd_attclient_attribute_write on connection 0, attribute `CommandHandle`. A refused write is
// logged under `what` and gives false.
bool SendDeviceCommand(ModuleLink& link, std::string_view what, std::span<const uint8_t> bytes);

}  // namespace kalven6
