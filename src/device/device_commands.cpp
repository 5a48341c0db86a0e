/*
 * Holds the tables of spin boxes and device commands, and turns a command row into the one or two
 * bytes written to the device. A row either carries a fixed argument or names the spin box that
 * supplies it; BuildDeviceCommand makes the bytes from that, and SendDeviceCommand writes bytes to
 * the device's command attribute through the module link.
 */
#include "device/device_commands.h"

#include "base/caption.h"
#include "base/device_interface.h"
#include "device/reported_send.h"
#include "link/message_table.h"

namespace kalven6 {

// The last entry doubles as SpinDef's fallback, so its position matters.
const std::array<DeviceSpinDef, 5> kDeviceSpins = {{
    {"SpinEdit13", "", KALVEN6_CAPTION("Caption", "Ток светодиода, мА"), 0, 200, 10,
     200},  // sent in tens
    {"SpinEdit14", "", KALVEN6_CAPTION("Caption", "Код частоты измерения близости (me/s)"), 0, 7, 1,
     3},
    {"SpinEdit15", "", KALVEN6_CAPTION("Caption", "Код частоты (Frq)"), 0, 3, 1, 0},
    {"SpinEdit5", KALVEN6_CAPTION("Caption", "TIMER Tune"),
     KALVEN6_CAPTION("Caption", "Подстройка таймера"), 0, 255, 1, 96},
    {"SpinEdit1", "", KALVEN6_CAPTION("Caption", "Байт для устройства"), 0, 255, 1,
     100},  // beside "LED ON"
}};

// Where a row names a spin box, its fixed argument of 0 is not used. Several buttons share an
// opcode and differ only in the argument, as 21 with 0, 1 or 3.
const std::array<DeviceCommandDef, 16> kDeviceCommands = {{
    {"Button28", "LED ON", "CmdLedOn", 1, 0, nullptr, 1},
    {"Button29", "LED OFF", "CmdLedOff", 2, 0, nullptr, 1},
    {"Button18", KALVEN6_CAPTION("Caption", "Вспышка0"), "CmdFlash", 21, 0, nullptr, 1},
    {"Button35", KALVEN6_CAPTION("Caption", "Вспышка1"), "CmdFlash", 21, 1, nullptr, 1},
    {"Button36", KALVEN6_CAPTION("Caption", "Вспышка3"), "CmdFlash", 21, 3, nullptr, 1},
    {"Button30", "mA", "CmdLedCurrent", 200, 0, "SpinEdit13", 10},
    {"Button31", "me/s", "CmdProxRate", 211, 0, "SpinEdit14", 1},
    {"Button34", "Frq", "CmdFrq", 223, 0, "SpinEdit15", 1},
    {"Button32", "Init VCNL4010", "CmdVcnl", 230, 155, nullptr, 1},
    {"Button39", "SleepVCNL", "CmdVcnl", 230, 133, nullptr, 1},
    {"Button33", "Init LIS3DH", "CmdLis", 185, 234, nullptr, 1},
    {"Button40", "SleepLIS3DH", "CmdLis", 185, 123, nullptr, 1},
    {"Button37", "WORK=1", "CmdWorkOn", 125, 15, nullptr, 1},
    {"Button38", "WORK=0", "CmdWorkOff", 183, 217, nullptr, 1},
    {"SpinEdit5", "", "CmdTimerTune", 35, 0, "SpinEdit5", 1},
    {"SpinEdit1", "", "CmdSingleByte", std::nullopt, 0, "SpinEdit1", 1},
}};

const DeviceSpinDef& SpinDef(std::string_view spin) {
  for (const DeviceSpinDef& def : kDeviceSpins)
    if (spin == def.name) return def;
  // An unknown name yields the SpinEdit1 entry rather than an error, so the returned reference is
  // valid for any input.
  return kDeviceSpins.back();
}

DeviceCommandBytes BuildDeviceCommand(const DeviceCommandDef& def, int spinValue) {
  // Integer division drops the remainder: for the mA row, 200 becomes 20 and 55 becomes 5. With
  // the table's ranges the quotient fits in a byte.
  const uint8_t argument = def.spin ? uint8_t(spinValue / def.divisor) : def.fixedArgument;
  DeviceCommandBytes command;
  // A row without an opcode sends its argument alone, so SpinEdit1 at 100 gives the single byte
  // 100, while SpinEdit5 at 96 gives 35, 96.
  if (def.opcode) command.bytes[command.length++] = *def.opcode;
  command.bytes[command.length++] = argument;
  return command;
}

bool SendDeviceCommand(ModuleLink& link, std::string_view what, std::span<const uint8_t> bytes) {
  // The connection and attribute handle are constants, so the write does not depend on which
  // connection the module last reported.
  return SendReported(link, what, RowAttclientAttributeWrite,
                      {int64_t{kDeviceConnection}, int64_t{CommandHandle}, Bytes{bytes}});
}

}  // namespace kalven6
