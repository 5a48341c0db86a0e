#include "connection/module_commands.h"

#include "device/device_interface.h"
#include "device/reported_send.h"
#include "link/message_table.h"

namespace kalven6 {

namespace {

bool Send(Station& station, uint8_t row, std::initializer_list<CommandArg> args) {
  return SendReported(station, GetMessageDef(row).name, row, args);
}

bool SendConnectDirect(Station& station, const HwAddr& address, const ConnectParams& p) {
  return Send(station, RowGapConnectDirect,
              {address, int64_t{p.addressType}, int64_t{p.intervalMin}, int64_t{p.intervalMax},
               int64_t{p.timeout}, int64_t{p.latency}});
}

bool SendAttributeByte(Station& station, uint8_t connection, uint16_t handle, uint8_t value) {
  const uint8_t data[1] = {value};
  return Send(station, RowAttclientAttributeWrite,
              {int64_t{connection}, int64_t{handle}, Bytes{data}});
}

constexpr uint8_t kSecondConnection = 1;
constexpr uint16_t kHandle13 = 13;

}  // namespace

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

bool SendDataConfig(Station& station, uint8_t value) {
  return SendAttributeByte(station, kDeviceConnection, DataConfigHandle, value);
}

bool SendModuleCommand(Station& station, ModuleCommand command, const DeviceAddresses& addresses) {
  switch (command) {
    case ModuleCommand::Reset:
      return Send(station, RowSystemReset, {int64_t{0}});
    case ModuleCommand::GetInfo:
      return Send(station, RowSystemGetInfo, {});
    case ModuleCommand::ConnectManual:
      return SendConnectDirect(station, addresses.ConnectAddress, kManualConnect);
    case ModuleCommand::ConnectAction:
      return SendConnectDirect(station, addresses.ActionAddress, kActionConnect);
    case ModuleCommand::Disconnect:
      return Send(station, RowConnectionDisconnect, {int64_t{kDeviceConnection}});
    case ModuleCommand::DataConfigStream:
      return SendDataConfig(station, kDataConfigStream);
    case ModuleCommand::DataConfigIdle:
      return SendDataConfig(station, kDataConfigIdle);
    case ModuleCommand::Handle13On:
      return SendAttributeByte(station, kSecondConnection, kHandle13, 1);
    case ModuleCommand::Handle13Off:
      return SendAttributeByte(station, kSecondConnection, kHandle13, 0);
  }
  return false;
}

void RunModuleButton(Station& station, const ModuleButtonDef& button,
                     const DeviceAddresses& addresses) {
  SendModuleCommand(station, button.command, addresses);
  if (button.closesPort && station.port().isOpen()) station.port().close();
}

}  // namespace kalven6
