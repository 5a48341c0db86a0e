/*
 * Builds one table of the module's commands, responses and events and finds the row for a response
 * or event header. A catalogue lists the messages by class; the first call of Built() turns it
 * into rows, commands first, then responses, then events, and notes where each class starts in the
 * last two groups. EncodeCommand reads a row by number, while the lookups add a message id to a
 * class's start row. A message's id is its position in the catalogue, so the order of entries
 * matters.
 */
#include "link/message_table.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace kalven6 {

namespace {

// One catalogue entry before it becomes a row: the name after the "ble_cmd_"/"ble_rsp_"/"ble_evt_"
// prefix, the length of the fixed payload and the parameter type codes in order.
struct Entry {
  const char* name;
  // In bytes, and equal to the sum of the parameter sizes, where an array counts 1 for its length
  // byte and an address 6. attributes_write takes a u16, a u8 and an array: 2 + 1 + 1 = 4.
  // EncodeCommand sends this many payload bytes whatever the types filled, so a wrong value would
  // cut the payload short or pad it with zeros.
  uint8_t fixedLength;
  uint32_t parameterTypes;
};

// Packs type codes four bits apiece, the first in the lowest bits, which is the order
// EncodeCommand takes them off again: P({u16, u8}) gives u16 | u8 << 4. The word has room for
// eight types, and connection_status uses all eight. A code must fit in four bits and can't be
// zero, because the reader stops once the rest of the word is zero.
constexpr uint32_t P(std::initializer_list<ParamType> types) {
  uint32_t word = 0;
  int shift = 0;
  for (ParamType t : types) {
    word |= uint32_t(t) << shift;
    shift += 4;
  }
  return word;
}

// Short names for the catalogue. arr is the array with a one-byte length, so no row here uses the
// two-byte length of ParamUInt16Array.
constexpr ParamType u8 = ParamUInt8, i8 = ParamInt8, u16 = ParamUInt16, i16 = ParamInt16,
                    u32 = ParamUInt32, arr = ParamUInt8Array, addr = ParamHwAddr;

// The lists of one message class. commands[i] and responses[i] must belong together, since a
// response carries its command's class and id. LookupMessageRow also checks response ids against
// the number of commands, so both lists need the same length. Events have ids of their own, from
// 0.
struct ClassCatalogue {
  std::vector<Entry> commands;
  std::vector<Entry> responses;
  // May be empty, as in class 8; lookups of its events then find nothing.
  std::vector<Entry> events;
};

// Indexed by class id, then by message id within each list. An entry put in the middle of a list
// renumbers the messages after it in that class, and an added entry moves the rows behind it in
// the whole table. There are 110 commands, 110 responses and 35 events, so 255 rows before the end
// row, and a uint8_t row number can tell 256 apart. An array is the last parameter wherever one
// occurs, as EncodeCommand needs.
std::vector<ClassCatalogue> Catalogue() {
  return {
      // class 0: system
      {{{"system_reset", 1, P({u8})},
        {"system_hello", 0, 0},
        {"system_address_get", 0, 0},
        {"system_reg_write", 3, P({u16, u8})},
        {"system_reg_read", 2, P({u16})},
        {"system_get_counters", 0, 0},
        {"system_get_connections", 0, 0},
        {"system_read_memory", 5, P({u32, u8})},
        {"system_get_info", 0, 0},
        {"system_endpoint_tx", 2, P({u8, arr})},
        {"system_whitelist_append", 7, P({addr, u8})},
        {"system_whitelist_remove", 7, P({addr, u8})},
        {"system_whitelist_clear", 0, 0},
        {"system_endpoint_rx", 2, P({u8, u8})},
        {"system_endpoint_set_watermarks", 3, P({u8, u8, u8})},
        {"system_aes_setkey", 1, P({arr})},
        {"system_aes_encrypt", 1, P({arr})},
        {"system_aes_decrypt", 1, P({arr})}},
       {{"system_reset", 0, 0},
        {"system_hello", 0, 0},
        {"system_address_get", 6, P({addr})},
        {"system_reg_write", 2, P({u16})},
        {"system_reg_read", 3, P({u16, u8})},
        {"system_get_counters", 5, P({u8, u8, u8, u8, u8})},
        {"system_get_connections", 1, P({u8})},
        {"system_read_memory", 5, P({u32, arr})},
        {"system_get_info", 12, P({u16, u16, u16, u16, u16, u8, u8})},
        {"system_endpoint_tx", 2, P({u16})},
        {"system_whitelist_append", 2, P({u16})},
        {"system_whitelist_remove", 2, P({u16})},
        {"system_whitelist_clear", 0, 0},
        {"system_endpoint_rx", 3, P({u16, arr})},
        {"system_endpoint_set_watermarks", 2, P({u16})},
        {"system_aes_setkey", 0, 0},
        {"system_aes_encrypt", 1, P({arr})},
        {"system_aes_decrypt", 1, P({arr})}},
       {{"system_boot", 12, P({u16, u16, u16, u16, u16, u8, u8})},
        {"system_debug", 1, P({arr})},
        {"system_endpoint_watermark_rx", 2, P({u8, u8})},
        {"system_endpoint_watermark_tx", 2, P({u8, u8})},
        {"system_script_failure", 4, P({u16, u16})},
        {"system_no_license_key", 0, 0},
        {"system_protocol_error", 2, P({u16})}}},
      // class 1: flash
      {{{"flash_ps_defrag", 0, 0},
        {"flash_ps_dump", 0, 0},
        {"flash_ps_erase_all", 0, 0},
        {"flash_ps_save", 3, P({u16, arr})},
        {"flash_ps_load", 2, P({u16})},
        {"flash_ps_erase", 2, P({u16})},
        {"flash_erase_page", 1, P({u8})},
        {"flash_write_data", 5, P({u32, arr})},
        {"flash_read_data", 5, P({u32, u8})}},
       {{"flash_ps_defrag", 0, 0},
        {"flash_ps_dump", 0, 0},
        {"flash_ps_erase_all", 0, 0},
        {"flash_ps_save", 2, P({u16})},
        {"flash_ps_load", 3, P({u16, arr})},
        {"flash_ps_erase", 0, 0},
        {"flash_erase_page", 2, P({u16})},
        {"flash_write_data", 2, P({u16})},
        {"flash_read_data", 1, P({arr})}},
       {{"flash_ps_key", 3, P({u16, arr})}}},
      // class 2: attributes
      {{{"attributes_write", 4, P({u16, u8, arr})},
        {"attributes_read", 4, P({u16, u16})},
        {"attributes_read_type", 2, P({u16})},
        {"attributes_user_read_response", 3, P({u8, u8, arr})},
        {"attributes_user_write_response", 2, P({u8, u8})},
        {"attributes_send", 4, P({u8, u16, arr})}},
       {{"attributes_write", 2, P({u16})},
        {"attributes_read", 7, P({u16, u16, u16, arr})},
        {"attributes_read_type", 5, P({u16, u16, arr})},
        {"attributes_user_read_response", 0, 0},
        {"attributes_user_write_response", 0, 0},
        {"attributes_send", 2, P({u16})}},
       {{"attributes_value", 7, P({u8, u8, u16, u16, arr})},
        {"attributes_user_read_request", 6, P({u8, u16, u16, u8})},
        {"attributes_status", 3, P({u16, u8})}}},
      // class 3: connection
      {{{"connection_disconnect", 1, P({u8})},
        {"connection_get_rssi", 1, P({u8})},
        {"connection_update", 9, P({u8, u16, u16, u16, u16})},
        {"connection_version_update", 1, P({u8})},
        {"connection_channel_map_get", 1, P({u8})},
        {"connection_channel_map_set", 2, P({u8, arr})},
        {"connection_features_get", 1, P({u8})},
        {"connection_get_status", 1, P({u8})},
        {"connection_raw_tx", 2, P({u8, arr})},
        {"connection_slave_latency_disable", 1, P({u8})}},
       {{"connection_disconnect", 3, P({u8, u16})},
        {"connection_get_rssi", 2, P({u8, i8})},
        {"connection_update", 3, P({u8, u16})},
        {"connection_version_update", 3, P({u8, u16})},
        {"connection_channel_map_get", 2, P({u8, arr})},
        {"connection_channel_map_set", 3, P({u8, u16})},
        {"connection_features_get", 3, P({u8, u16})},
        {"connection_get_status", 1, P({u8})},
        {"connection_raw_tx", 1, P({u8})},
        {"connection_slave_latency_disable", 2, P({u16})}},
       {{"connection_status", 16, P({u8, u8, addr, u8, u16, u16, u16, u8})},
        {"connection_version_ind", 6, P({u8, u8, u16, u16})},
        {"connection_feature_ind", 2, P({u8, arr})},
        {"connection_raw_rx", 2, P({u8, arr})},
        {"connection_disconnected", 3, P({u8, u16})}}},
      // class 4: attclient
      {{{"attclient_find_by_type_value", 8, P({u8, u16, u16, u16, arr})},
        {"attclient_read_by_group_type", 6, P({u8, u16, u16, arr})},
        {"attclient_read_by_type", 6, P({u8, u16, u16, arr})},
        {"attclient_find_information", 5, P({u8, u16, u16})},
        {"attclient_read_by_handle", 3, P({u8, u16})},
        {"attclient_attribute_write", 4, P({u8, u16, arr})},
        {"attclient_write_command", 4, P({u8, u16, arr})},
        {"attclient_indicate_confirm", 1, P({u8})},
        {"attclient_read_long", 3, P({u8, u16})},
        {"attclient_prepare_write", 6, P({u8, u16, u16, arr})},
        {"attclient_execute_write", 2, P({u8, u8})},
        {"attclient_read_multiple", 2, P({u8, arr})}},
       {{"attclient_find_by_type_value", 3, P({u8, u16})},
        {"attclient_read_by_group_type", 3, P({u8, u16})},
        {"attclient_read_by_type", 3, P({u8, u16})},
        {"attclient_find_information", 3, P({u8, u16})},
        {"attclient_read_by_handle", 3, P({u8, u16})},
        {"attclient_attribute_write", 3, P({u8, u16})},
        {"attclient_write_command", 3, P({u8, u16})},
        {"attclient_indicate_confirm", 2, P({u16})},
        {"attclient_read_long", 3, P({u8, u16})},
        {"attclient_prepare_write", 3, P({u8, u16})},
        {"attclient_execute_write", 3, P({u8, u16})},
        {"attclient_read_multiple", 3, P({u8, u16})}},
       {{"attclient_indicated", 3, P({u8, u16})},
        {"attclient_procedure_completed", 5, P({u8, u16, u16})},
        {"attclient_group_found", 6, P({u8, u16, u16, arr})},
        {"attclient_attribute_found", 7, P({u8, u16, u16, u8, arr})},
        {"attclient_find_information_found", 4, P({u8, u16, arr})},
        {"attclient_attribute_value", 5, P({u8, u16, u8, arr})},
        {"attclient_read_multiple_response", 2, P({u8, arr})}}},
      // class 5: sm
      {{{"sm_encrypt_start", 2, P({u8, u8})},
        {"sm_set_bondable_mode", 1, P({u8})},
        {"sm_delete_bonding", 1, P({u8})},
        {"sm_set_parameters", 3, P({u8, u8, u8})},
        {"sm_passkey_entry", 5, P({u8, u32})},
        {"sm_get_bonds", 0, 0},
        {"sm_set_oob_data", 1, P({arr})},
        {"sm_whitelist_bonds", 0, 0},
        {"sm_set_pairing_distribution_keys", 2, P({u8, u8})}},
       {{"sm_encrypt_start", 3, P({u8, u16})},
        {"sm_set_bondable_mode", 0, 0},
        {"sm_delete_bonding", 2, P({u16})},
        {"sm_set_parameters", 0, 0},
        {"sm_passkey_entry", 2, P({u16})},
        {"sm_get_bonds", 1, P({u8})},
        {"sm_set_oob_data", 0, 0},
        {"sm_whitelist_bonds", 3, P({u16, u8})},
        {"sm_set_pairing_distribution_keys", 2, P({u16})}},
       {{"sm_smp_data", 3, P({u8, u8, arr})},
        {"sm_bonding_fail", 3, P({u8, u16})},
        {"sm_passkey_display", 5, P({u8, u32})},
        {"sm_passkey_request", 1, P({u8})},
        {"sm_bond_status", 4, P({u8, u8, u8, u8})}}},
      // class 6: gap
      {{{"gap_set_privacy_flags", 2, P({u8, u8})},
        {"gap_set_mode", 2, P({u8, u8})},
        {"gap_discover", 1, P({u8})},
        {"gap_connect_direct", 15, P({addr, u8, u16, u16, u16, u16})},
        {"gap_end_procedure", 0, 0},
        {"gap_connect_selective", 8, P({u16, u16, u16, u16})},
        {"gap_set_filtering", 3, P({u8, u8, u8})},
        {"gap_set_scan_parameters", 5, P({u16, u16, u8})},
        {"gap_set_adv_parameters", 5, P({u16, u16, u8})},
        {"gap_set_adv_data", 2, P({u8, arr})},
        {"gap_set_directed_connectable_mode", 7, P({addr, u8})},
        {"gap_set_initiating_con_parameters", 4, P({u16, u16})},
        {"gap_set_nonresolvable_address", 6, P({addr})}},
       {{"gap_set_privacy_flags", 0, 0},
        {"gap_set_mode", 2, P({u16})},
        {"gap_discover", 2, P({u16})},
        {"gap_connect_direct", 3, P({u16, u8})},
        {"gap_end_procedure", 2, P({u16})},
        {"gap_connect_selective", 3, P({u16, u8})},
        {"gap_set_filtering", 2, P({u16})},
        {"gap_set_scan_parameters", 2, P({u16})},
        {"gap_set_adv_parameters", 2, P({u16})},
        {"gap_set_adv_data", 2, P({u16})},
        {"gap_set_directed_connectable_mode", 2, P({u16})},
        {"gap_set_initiating_con_parameters", 2, P({u16})},
        {"gap_set_nonresolvable_address", 2, P({u16})}},
       {{"gap_scan_response", 11, P({i8, u8, addr, u8, u8, arr})},
        {"gap_mode_changed", 2, P({u8, u8})}}},
      // class 7: hardware
      {{{"hardware_io_port_config_irq", 3, P({u8, u8, u8})},
        {"hardware_set_soft_timer", 6, P({u32, u8, u8})},
        {"hardware_adc_read", 3, P({u8, u8, u8})},
        {"hardware_io_port_config_direction", 2, P({u8, u8})},
        {"hardware_io_port_config_function", 2, P({u8, u8})},
        {"hardware_io_port_config_pull", 3, P({u8, u8, u8})},
        {"hardware_io_port_write", 3, P({u8, u8, u8})},
        {"hardware_io_port_read", 2, P({u8, u8})},
        {"hardware_spi_config", 6, P({u8, u8, u8, u8, u8, u8})},
        {"hardware_spi_transfer", 2, P({u8, arr})},
        {"hardware_i2c_read", 3, P({u8, u8, u8})},
        {"hardware_i2c_write", 3, P({u8, u8, arr})},
        {"hardware_set_txpower", 1, P({u8})},
        {"hardware_timer_comparator", 5, P({u8, u8, u8, u16})},
        {"hardware_io_port_irq_enable", 2, P({u8, u8})},
        {"hardware_io_port_irq_direction", 2, P({u8, u8})},
        {"hardware_analog_comparator_enable", 1, P({u8})},
        {"hardware_analog_comparator_read", 0, 0},
        {"hardware_analog_comparator_config_irq", 1, P({u8})},
        {"hardware_set_rxgain", 1, P({u8})},
        {"hardware_usb_enable", 1, P({u8})},
        {"hardware_sleep_enable", 1, P({u8})}},
       {{"hardware_io_port_config_irq", 2, P({u16})},
        {"hardware_set_soft_timer", 2, P({u16})},
        {"hardware_adc_read", 2, P({u16})},
        {"hardware_io_port_config_direction", 2, P({u16})},
        {"hardware_io_port_config_function", 2, P({u16})},
        {"hardware_io_port_config_pull", 2, P({u16})},
        {"hardware_io_port_write", 2, P({u16})},
        {"hardware_io_port_read", 4, P({u16, u8, u8})},
        {"hardware_spi_config", 2, P({u16})},
        {"hardware_spi_transfer", 4, P({u16, u8, arr})},
        {"hardware_i2c_read", 3, P({u16, arr})},
        {"hardware_i2c_write", 1, P({u8})},
        {"hardware_set_txpower", 0, 0},
        {"hardware_timer_comparator", 2, P({u16})},
        {"hardware_io_port_irq_enable", 2, P({u16})},
        {"hardware_io_port_irq_direction", 2, P({u16})},
        {"hardware_analog_comparator_enable", 0, 0},
        {"hardware_analog_comparator_read", 3, P({u16, u8})},
        {"hardware_analog_comparator_config_irq", 2, P({u16})},
        {"hardware_set_rxgain", 0, 0},
        {"hardware_usb_enable", 2, P({u16})},
        {"hardware_sleep_enable", 2, P({u16})}},
       {{"hardware_io_port_status", 7, P({u32, u8, u8, u8})},
        {"hardware_soft_timer", 1, P({u8})},
        {"hardware_adc_result", 3, P({u8, i16})},
        {"hardware_analog_comparator_status", 5, P({u32, u8})}}},
      // class 8: test
      {{{"test_phy_tx", 3, P({u8, u8, u8})},
        {"test_phy_rx", 1, P({u8})},
        {"test_phy_end", 0, 0},
        {"test_phy_reset", 0, 0},
        {"test_get_channel_map", 0, 0},
        {"test_debug", 2, P({u8, arr})},
        {"test_channel_mode", 1, P({u8})}},
       {{"test_phy_tx", 0, 0},
        {"test_phy_rx", 0, 0},
        {"test_phy_end", 2, P({u16})},
        {"test_phy_reset", 0, 0},
        {"test_get_channel_map", 1, P({arr})},
        {"test_debug", 2, P({u8, arr})},
        {"test_channel_mode", 0, 0}},
       {}},
      // class 9: dfu
      {{{"dfu_reset", 1, P({u8})},
        {"dfu_flash_set_address", 4, P({u32})},
        {"dfu_flash_upload", 1, P({arr})},
        {"dfu_flash_upload_finish", 0, 0}},
       {{"dfu_reset", 0, 0},
        {"dfu_flash_set_address", 2, P({u16})},
        {"dfu_flash_upload", 2, P({u16})},
        {"dfu_flash_upload_finish", 2, P({u16})}},
       {{"dfu_boot", 4, P({u32})}}},
  };
}

// Row names live for the program's lifetime; they are built once with the table.
struct BuiltTable {
  // Each name points into `names`, so a copy of this struct would still point into the original;
  // Built() keeps the one instance in place.
  std::array<MessageDef, kMessageTableSize> rows{};
  // Owns the prefixed names and must not change after the constructor, or the pointers in the rows
  // could dangle.
  std::vector<std::string> names;
  // Row of message id 0 among each class's responses: 110 for class 0, then 128 for class 1, after
  // the 18 responses of class 0.
  std::array<uint8_t, kClassCount> responseStart{};
  // The same for events: 220 for class 0, 227 for class 1. A class without events gets the start
  // of the next one, so classes 8 and 9 both have 254 and the count must be checked before this is
  // used.
  std::array<uint8_t, kClassCount> eventStart{};
  std::array<ClassCounts, kClassCount> counts{};

  // The three passes share one row counter, so their order fixes the row numbers: commands take
  // rows 0 to 109, responses 110 to 219 and events 220 to 254.
  BuiltTable() {
    const std::vector<ClassCatalogue> catalogue = Catalogue();
    for (uint8_t c = 0; c < kClassCount; ++c)
      counts[c] = {uint8_t(catalogue[c].commands.size()), uint8_t(catalogue[c].events.size())};
    names.reserve(kMessageTableSize);
    int row = 0;
    // Appends one row and its name at the same index, which the loop that attaches the names
    // relies on. The header bytes are type, fixed length, class and id, in the order EncodeCommand
    // copies them into the packet. The name stays null for now.
    auto add = [&](const Entry& e, const char* prefix, uint8_t type, uint8_t classId, uint8_t id) {
      names.push_back(std::string(prefix) + e.name);
      rows[row++] =
          MessageDef{MessageHeader{{type, e.fixedLength, classId, id}}, e.parameterTypes, nullptr};
    };
    for (uint8_t c = 0; c < kClassCount; ++c)
      for (uint8_t id = 0; id < catalogue[c].commands.size(); ++id)
        add(catalogue[c].commands[id], "ble_cmd_", 0x00, c, id);
    // Responses use type 0x00 like commands, so a command and its response differ in neither type,
    // class nor id; only the group of rows tells them apart.
    for (uint8_t c = 0; c < kClassCount; ++c) {
      responseStart[c] = uint8_t(row);
      for (uint8_t id = 0; id < catalogue[c].responses.size(); ++id)
        add(catalogue[c].responses[id], "ble_rsp_", 0x00, c, id);
    }
    // Type 0x80 sets events apart from responses with the same class and id: class 0, id 0 is both
    // the response system_reset and the event system_boot.
    for (uint8_t c = 0; c < kClassCount; ++c) {
      eventStart[c] = uint8_t(row);
      for (uint8_t id = 0; id < catalogue[c].events.size(); ++id)
        add(catalogue[c].events[id], "ble_evt_", 0x80, c, id);
    }
    // Names are attached only now: the vector no longer reallocates.
    for (int i = 0; i < row; ++i) rows[i].name = names[i].c_str();
    // The end row has no parameters and an empty name in place of null, so its name can be read
    // like the others.
    rows[kEndRow] = MessageDef{MessageHeader{}, 0, ""};
  }
};

// Builds the table on first use and returns the same one afterwards. The language makes concurrent
// first calls wait for a single construction, and the table is const from then on.
const BuiltTable& Built() {
  static const BuiltTable table;
  return table;
}

}  // namespace

// Refers to the counts inside the table, so initialising it also builds the table if nothing has
// yet.
const std::array<ClassCounts, kClassCount>& kClassCounts = Built().counts;

const std::array<MessageDef, kMessageTableSize>& MessageTable() {
  return Built().rows;
}

// There is no range check: the row must be below kMessageTableSize. The reference stays valid
// until the program ends.
const MessageDef& GetMessageDef(uint8_t row) {
  return Built().rows[row];
}

// Uses the type, class and id; the length byte isn't compared. An event with class 6, id 0 gives
// 248 + 0, gap_scan_response, and a response with class 3, id 1 gives 143 + 1 = 144,
// connection_get_rssi. A command's header yields the row of its response, because the two look
// alike.
std::optional<uint8_t> LookupMessageRow(MessageHeader header) {
  const uint8_t classId = header.classId();
  if (classId >= kClassCount) return std::nullopt;
  const BuiltTable& t = Built();
  const bool event = header.isEvent();
  const uint8_t count = event ? kClassCounts[classId].events : kClassCounts[classId].commands;
  // Without this test an id past the end of its class would land in the next one: event 1 of class
  // 1 would give row 228, attributes_value, which belongs to class 2.
  if (header.messageId() >= count) return std::nullopt;
  const uint8_t start = event ? t.eventStart[classId] : t.responseStart[classId];
  return uint8_t(start + header.messageId());
}

// Null for an unknown class or id, so the result must be tested before use. Otherwise it points
// into the table, which lasts until the program ends.
const MessageDef* LookupMessageDef(MessageHeader header) {
  const auto row = LookupMessageRow(header);
  return row ? &Built().rows[*row] : nullptr;
}

}  // namespace kalven6
