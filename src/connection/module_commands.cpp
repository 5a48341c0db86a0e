/*
 * Turns each module command into a row of the message table with its arguments and sends it over
 * the link. SendModuleCommand picks the case, the small helpers build the argument list, and Send
 * passes it to SendReported. The addresses matter only to the two connect commands.
 */
#include "connection/module_commands.h"

#include "base/device_interface.h"
#include "device/reported_send.h"
#include "link/message_table.h"

namespace kalven6 {

namespace {

// The one row number selects both the name used in reporting and the message sent, so the two
// cannot disagree.
bool Send(ModuleLink& link, uint8_t row, std::initializer_list<CommandArg> args) {
  return SendReported(link, GetMessageDef(row).name, row, args);
}

// The order of the arguments is the order of the message's fields, so it must not be changed. With
// kActionConnect the interval is 12 * 1.25 = 15 ms and the time-out 300 * 10 = 3000 ms;
// kManualConnect gives 75 to 95 ms and 1000 ms.
bool SendConnectDirect(ModuleLink& link, const HwAddr& address, const ConnectParams& p) {
  return Send(link, RowGapConnectDirect,
              {address, int64_t{p.addressType}, int64_t{p.intervalMin}, int64_t{p.intervalMax},
               int64_t{p.timeout}, int64_t{p.latency}});
}

// The value travels as a one-byte array because the write's last argument is a byte sequence, not
// a number.
bool SendAttributeByte(ModuleLink& link, uint8_t connection, uint16_t handle, uint8_t value) {
  const uint8_t data[1] = {value};
  return Send(link, RowAttclientAttributeWrite,
              {int64_t{connection}, int64_t{handle}, Bytes{data}});
}

constexpr uint8_t kSecondConnection = 1;
constexpr uint16_t kHandle13 = 13;

}  // namespace

// The panel creates its buttons in this order and shows the captions as they stand, leading spaces
// included. Its click handlers keep references to these entries, so the table must live as long as
// the program.
const std::array<ModuleButtonDef, 8> kModuleButtons = {{
    {"Button16", "Reset", ModuleCommand::Reset, true},
    {"Button6", " ble_cmd_system_get_info", ModuleCommand::GetInfo, false},
    {"Button2", "ble_cmd_gap_connect_direct", ModuleCommand::ConnectManual, false},
    {"Button3", "ble_cmd_connection_disconnect connection", ModuleCommand::Disconnect, false},
    {"Button4", "ble_cmd_attclient_attribute_write  2", ModuleCommand::DataConfigStream, false},
    {"Button5", "ble_cmd_attclient_attribute_write  0", ModuleCommand::DataConfigIdle, false},
    {"Button14", "ble_cmd_attclient_attribute_write  1", ModuleCommand::Handle13On, false},
    {"Button15", " 0", ModuleCommand::Handle13Off, false},
}};

bool SendDataConfig(ModuleLink& link, uint8_t value) {
  return SendAttributeByte(link, kDeviceConnection, DataConfigHandle, value);
}

// Without a default label, compilers that check enum switches can point out a command that has no
// case. The return after the switch is reached only by a value outside the enum.
bool SendModuleCommand(ModuleLink& link, ModuleCommand command, const DeviceAddresses& addresses) {
  switch (command) {
    case ModuleCommand::Reset:
      return Send(link, RowSystemReset, {int64_t{0}});
    case ModuleCommand::GetInfo:
      return Send(link, RowSystemGetInfo, {});
    case ModuleCommand::ConnectManual:
      return SendConnectDirect(link, addresses.ConnectAddress, kManualConnect);
    case ModuleCommand::ConnectAction:
      return SendConnectDirect(link, addresses.ActionAddress, kActionConnect);
    case ModuleCommand::Disconnect:
      return Send(link, RowConnectionDisconnect, {int64_t{kDeviceConnection}});
    case ModuleCommand::DataConfigStream:
      return SendDataConfig(link, kDataConfigStream);
    case ModuleCommand::DataConfigIdle:
      return SendDataConfig(link, kDataConfigIdle);
    case ModuleCommand::Handle13On:
      return SendAttributeByte(link, kSecondConnection, kHandle13, 1);
    case ModuleCommand::Handle13Off:
      return SendAttributeByte(link, kSecondConnection, kHandle13, 0);
  }
  return false;
}

void RunModuleButton(ModuleLink& link, const ModuleButtonDef& button,
                     const DeviceAddresses& addresses) {
  // The command goes out before the port is closed, since it needs the open port. The closing does
  // not depend on whether the send succeeded.
  SendModuleCommand(link, button.command, addresses);
  if (button.closesPort && link.port().isOpen()) link.port().close();
}

}  // namespace kalven6
