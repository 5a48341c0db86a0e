// The module's message catalogue: one constant row per command, response and event of the ten
// protocol classes. The same table drives the encoder (rows by index), the receive lookup (rows by
// header), the traffic logs (row names) and the device emulator.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kalven6 {

// The first four bytes of every packet, in both directions.
struct MessageHeader {
  std::array<uint8_t, 4> bytes{};

  bool isEvent() const { return (bytes[0] & 0x80) != 0; }
  // Payload length as the receive path uses it: byte 1 alone (0-255).
  uint8_t payloadLength() const { return bytes[1]; }
  uint8_t classId() const { return bytes[2]; }
  uint8_t messageId() const { return bytes[3]; }
};

// Parameter type codes: one nibble per parameter, the first parameter in the lowest nibble.
enum ParamType : uint8_t {
  ParamUInt8 = 2,
  ParamInt8 = 3,
  ParamUInt16 = 4,
  ParamInt16 = 5,
  ParamUInt32 = 6,
  ParamInt32 = 7,
  ParamUInt8Array = 8,
  ParamString = 9,
  ParamHwAddr = 10,
  ParamUInt16Array = 11,
};

struct MessageDef {
  MessageHeader header;     // template: byte 1 holds the fixed payload length
  uint32_t parameterTypes;  // nibbles, lowest first
  const char* name;         // published message name, e.g. "ble_evt_attclient_attribute_value"
};

constexpr int kMessageTableSize = 256;
constexpr int kCommandRows = 110;
constexpr int kResponseBase = 110;
constexpr int kEventBase = 220;
constexpr int kEndRow = 255;

// Rows the station sends or handles.
enum MessageRow : uint8_t {
  RowSystemReset = 0,
  RowSystemGetInfo = 8,
  RowConnectionDisconnect = 33,
  RowAttclientAttributeWrite = 48,
  RowGapConnectDirect = 67,
  RowRspSystemGetInfo = 118,
  RowRspConnectionDisconnect = 143,
  RowRspAttclientAttributeWrite = 158,
  RowRspGapConnectDirect = 177,
  RowEvtSystemBoot = 220,
  RowEvtConnectionStatus = 231,
  RowEvtConnectionDisconnected = 235,
  RowEvtAttclientAttributeValue = 241,
};

const std::array<MessageDef, kMessageTableSize>& MessageTable();

// Row by index (0-255; 255 is the all-zero end row).
const MessageDef& GetMessageDef(uint8_t row);

// Row index of a received header, or none. Bit 7 of byte 0 chooses events over responses;
// byte 1 and bits 0-6 of byte 0 take no part.
std::optional<uint8_t> LookupMessageRow(MessageHeader header);
const MessageDef* LookupMessageDef(MessageHeader header);

// Per-class row counts (responses equal commands), counted from the catalogue the table is built
// from.
struct ClassCounts {
  uint8_t commands;
  uint8_t events;
};
constexpr int kClassCount = 10;
extern const std::array<ClassCounts, kClassCount>& kClassCounts;

}  // namespace kalven6
