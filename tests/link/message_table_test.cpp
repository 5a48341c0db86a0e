/*
 * Checks the table of protocol messages in three ways: header bytes looked up to a row number,
 * selected rows compared field by field, and the whole table walked class by class. Commands come
 * first, then their responses in the same order, then the events, then one blank end row; the walk
 * checks this layout and the expected lookups follow from it. Parameter layouts are packed as
 * four-bit codes and are checked against the length in each header.
 */
#include "link/message_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace kalven6 {
namespace {

struct LookupCase {
  MessageHeader header;
  std::optional<uint8_t> row;
};

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, FindsRowOrNone) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(LookupMessageRow(c.header), c.row);
  // Both lookups must agree, and the pointer comparison demands the table's own entry, not an
  // equal copy.
  const MessageDef* def = LookupMessageDef(c.header);
  if (c.row) {
    EXPECT_EQ(def, &GetMessageDef(*c.row));
  } else {
    EXPECT_EQ(def, nullptr);
  }
}

// Response rows start at 110 and event rows at 220; within each, rows follow class and then
// message id. Event class 4, id 5 comes after the 7 + 1 + 3 + 5 events of classes 0 to 3: 220 + 16
// + 5 = 241. An id past the end of its class must give no row rather than slip into the next
// class.
INSTANTIATE_TEST_SUITE_P(
    Headers, LookupTest,
    ::testing::Values(
        LookupCase{{{0x80, 0x05, 0x04, 0x05}}, 241},  // attribute value event
        LookupCase{{{0x83, 0x05, 0x04, 0x05}}, 241},  // bits 0-6 of byte 0 ignored
        LookupCase{{{0x80, 0xFF, 0x04, 0x05}}, 241},  // length byte ignored
        LookupCase{{{0x00, 0x0C, 0x00, 0x08}}, 118},  // get-info response
        LookupCase{{{0x00, 0x00, 0x00, 0x08}}, 118},  // length byte ignored
        LookupCase{{{0x00, 0x01, 0x00, 0x00}}, 110},  // a response, never the command row 0
        LookupCase{{{0x7F, 0x01, 0x00, 0x00}}, 110},  // bit 7 clear: responses
        LookupCase{{{0x00, 0x03, 0x03, 0x00}}, 143}, LookupCase{{{0x00, 0x03, 0x06, 0x03}}, 177},
        LookupCase{{{0x80, 0x10, 0x03, 0x00}}, 231}, LookupCase{{{0x80, 0x03, 0x03, 0x04}}, 235},
        LookupCase{{{0x80, 0x0C, 0x00, 0x00}}, 220},           // first event
        LookupCase{{{0x80, 0x04, 0x09, 0x00}}, 254},           // last event
        LookupCase{{{0x00, 0x02, 0x09, 0x03}}, 219},           // last response
        LookupCase{{{0x00, 0x00, 0x0A, 0x00}}, std::nullopt},  // class 10
        LookupCase{{{0x80, 0x00, 0x0C, 0x00}}, std::nullopt},  // class 12
        LookupCase{{{0x00, 0x00, 0xFF, 0x00}}, std::nullopt},
        LookupCase{{{0x80, 0x00, 0x08, 0x00}}, std::nullopt},  // test class has no events
        LookupCase{{{0x00, 0x00, 0x00, 0x12}}, std::nullopt},  // system response id 18
        LookupCase{{{0x80, 0x00, 0x03, 0x05}}, std::nullopt},  // connection event id 5
        LookupCase{{{0x80, 0x00, 0x09, 0x01}}, std::nullopt},
        LookupCase{{{0x00, 0x00, 0x07, 0xFF}}, std::nullopt}));

struct ListedRow {
  uint8_t row;
  std::string_view name;
  std::array<uint8_t, 4> header;
  uint32_t parameterTypes;
};

// Each parameter takes four bits, the first in the lowest, so a 32-bit word holds at most eight;
// ble_evt_connection_status uses all eight.
constexpr uint32_t u8 = ParamUInt8, u16 = ParamUInt16, arr = ParamUInt8Array, addr = ParamHwAddr;

class ListedRowTest : public ::testing::TestWithParam<ListedRow> {};

TEST_P(ListedRowTest, IsExact) {
  const ListedRow& r = GetParam();
  const MessageDef& def = GetMessageDef(r.row);
  EXPECT_EQ(def.name, r.name);
  EXPECT_EQ(def.header.bytes, r.header);
  EXPECT_EQ(def.parameterTypes, r.parameterTypes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListedRowTest,
    ::testing::Values(
        ListedRow{0, "ble_cmd_system_reset", {0x00, 0x01, 0x00, 0x00}, u8},
        ListedRow{8, "ble_cmd_system_get_info", {0x00, 0x00, 0x00, 0x08}, 0},
        ListedRow{33, "ble_cmd_connection_disconnect", {0x00, 0x01, 0x03, 0x00}, u8},
        ListedRow{48,
                  "ble_cmd_attclient_attribute_write",
                  {0x00, 0x04, 0x04, 0x05},
                  u8 | u16 << 4 | arr << 8},
        ListedRow{67,
                  "ble_cmd_gap_connect_direct",
                  {0x00, 0x0F, 0x06, 0x03},
                  addr | u8 << 4 | u16 << 8 | u16 << 12 | u16 << 16 | u16 << 20},
        ListedRow{118,
                  "ble_rsp_system_get_info",
                  {0x00, 0x0C, 0x00, 0x08},
                  u16 | u16 << 4 | u16 << 8 | u16 << 12 | u16 << 16 | u8 << 20 | u8 << 24},
        ListedRow{143, "ble_rsp_connection_disconnect", {0x00, 0x03, 0x03, 0x00}, u8 | u16 << 4},
        ListedRow{177, "ble_rsp_gap_connect_direct", {0x00, 0x03, 0x06, 0x03}, u16 | u8 << 4},
        ListedRow{
            231,
            "ble_evt_connection_status",
            {0x80, 0x10, 0x03, 0x00},
            u8 | u8 << 4 | addr << 8 | u8 << 12 | u16 << 16 | u16 << 20 | u16 << 24 | u8 << 28},
        ListedRow{235, "ble_evt_connection_disconnected", {0x80, 0x03, 0x03, 0x04}, u8 | u16 << 4},
        ListedRow{241,
                  "ble_evt_attclient_attribute_value",
                  {0x80, 0x05, 0x04, 0x05},
                  u8 | u16 << 4 | u8 << 8 | arr << 12}));

// Bytes a parameter takes in the fixed part (an array counts its length byte only).
int FixedWidth(uint8_t code) {
  switch (code) {
    case ParamUInt8:
    case ParamInt8:
    case ParamUInt8Array:
      return 1;
    case ParamUInt16:
    case ParamInt16:
      return 2;
    case ParamUInt32:
      return 4;
    case ParamHwAddr:
      return 6;
    default:
      // Low enough to spoil a sum: seven other parameters add at most 7 * 6 = 42, so the total
      // stays negative and cannot equal a payload length.
      return -100;  // a code the catalogue never uses
  }
}

TEST(MessageTable, OrderIndicesAndCounts) {
  const auto& table = MessageTable();
  // Commands and events per class. They add up to 110 commands and 35 events; with one response
  // per command that makes 255 rows before the end row.
  constexpr std::array<std::array<int, 2>, kClassCount> kCounts = {
      {{18, 7}, {9, 1}, {6, 3}, {10, 5}, {12, 7}, {9, 5}, {13, 2}, {22, 4}, {7, 0}, {4, 1}}};

  // Both counters run across classes without a reset, so each id is tied to one absolute row and a
  // miscount in one class shifts those that follow.
  int command = 0;
  int event = kEventBase;
  for (uint8_t c = 0; c < kClassCount; ++c) {
    EXPECT_EQ(kClassCounts[c].commands, kCounts[c][0]);
    EXPECT_EQ(kClassCounts[c].events, kCounts[c][1]);
    for (int id = 0; id < kCounts[c][0]; ++id, ++command) {
      const MessageDef& cmd = table[command];
      const MessageDef& rsp = table[command + kResponseBase];
      EXPECT_EQ(cmd.header.bytes[0], 0x00);
      EXPECT_EQ(rsp.header.bytes[0], 0x00);
      EXPECT_EQ(cmd.header.classId(), c);
      EXPECT_EQ(cmd.header.messageId(), id);
      EXPECT_EQ(rsp.header.classId(), c);
      EXPECT_EQ(rsp.header.messageId(), id);
      const std::string_view cmdName = cmd.name, rspName = rsp.name;
      // The check has to be fatal: substr(8) below throws on a name shorter than eight characters.
      ASSERT_TRUE(cmdName.starts_with("ble_cmd_")) << cmdName;
      ASSERT_TRUE(rspName.starts_with("ble_rsp_")) << rspName;
      EXPECT_EQ(cmdName.substr(8), rspName.substr(8));
      // Byte 0 is 0x00 in commands and responses alike, so the header cannot tell them apart; the
      // lookup has to answer with the response row.
      EXPECT_EQ(LookupMessageRow(rsp.header), command + kResponseBase);
    }
    for (int id = 0; id < kCounts[c][1]; ++id, ++event) {
      const MessageDef& evt = table[event];
      EXPECT_EQ(evt.header.bytes[0], 0x80);
      EXPECT_EQ(evt.header.classId(), c);
      EXPECT_EQ(evt.header.messageId(), id);
      EXPECT_TRUE(std::string_view(evt.name).starts_with("ble_evt_")) << evt.name;
      EXPECT_EQ(LookupMessageRow(evt.header), event);
    }
  }
  // The walk must stop exactly at the region ends: 110 for commands, and 220 + 35 = 255 for
  // events, the highest row a uint8_t can hold.
  EXPECT_EQ(command, kCommandRows);
  EXPECT_EQ(event, kEndRow);

  const MessageDef& end = table[kEndRow];
  EXPECT_EQ(end.header.bytes, (std::array<uint8_t, 4>{}));
  EXPECT_EQ(end.parameterTypes, 0u);
}

// Every row's fixed length is the sum of its parameters, at most one array sits last, and only the
// codes the catalogue uses occur.
TEST(MessageTable, FixedLengthsMatchParameterLayouts) {
  for (int row = 0; row < kEndRow; ++row) {
    const MessageDef& def = MessageTable()[row];
    int length = 0;
    bool arraySeen = false;
    // Codes come off the low end, first parameter first, until none remain; a message without
    // parameters skips the loop with length 0.
    for (uint32_t types = def.parameterTypes; types != 0; types >>= 4) {
      const uint8_t code = types & 0x0F;
      // Tested before the flag is updated, so it fails for a parameter that follows an array, not
      // for the array itself.
      EXPECT_FALSE(arraySeen) << def.name << ": parameter after the array";
      arraySeen = code == ParamUInt8Array;
      length += FixedWidth(code);
    }
    // Array data is not counted: ble_cmd_attclient_attribute_write has 1 + 2 + 1 = 4, the length
    // in its table header.
    EXPECT_EQ(length, def.header.payloadLength()) << def.name;
  }
}

TEST(MessageTable, RowConstantsNameTheirMessages) {
  const std::pair<MessageRow, std::string_view> rows[] = {
      {RowSystemReset, "ble_cmd_system_reset"},
      {RowSystemGetInfo, "ble_cmd_system_get_info"},
      {RowConnectionDisconnect, "ble_cmd_connection_disconnect"},
      {RowAttclientAttributeWrite, "ble_cmd_attclient_attribute_write"},
      {RowGapConnectDirect, "ble_cmd_gap_connect_direct"},
      {RowRspSystemGetInfo, "ble_rsp_system_get_info"},
      {RowRspConnectionDisconnect, "ble_rsp_connection_disconnect"},
      {RowRspAttclientAttributeWrite, "ble_rsp_attclient_attribute_write"},
      {RowRspGapConnectDirect, "ble_rsp_gap_connect_direct"},
      {RowEvtSystemBoot, "ble_evt_system_boot"},
      {RowEvtConnectionStatus, "ble_evt_connection_status"},
      {RowEvtConnectionDisconnected, "ble_evt_connection_disconnected"},
      {RowEvtAttclientAttributeValue, "ble_evt_attclient_attribute_value"},
  };
  // The constants are positions in the table, so adding or moving a row could leave one pointing
  // at a neighbour; comparing names catches that.
  for (const auto& [row, name] : rows) EXPECT_EQ(GetMessageDef(row).name, name);
}

}  // namespace
}  // namespace kalven6
