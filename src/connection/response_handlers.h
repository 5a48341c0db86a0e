// The module's responses and connection events that the station acts on: they write the link's
// history into the status log, mark a lost link for the supervision and, when a connection is
// reported, ask the device for its sample stream. Each handler checks the payload length it reads;
// a short payload is logged, never read past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "connection/link_status.h"
#include "link/module_link.h"

namespace kalven6 {

// "major:1 minor:3 patch:2 build:122 ll_version:6 protocol_version:1 hw:3"; none when short.
std::optional<std::string> SystemInfoLine(std::span<const uint8_t> payload);

// "connection:0 flags:5 address:D4:6B:A1:0E:3C:61 address_type:0 conn_interval:60 timeout:100
// latency:0 bonding:255" (the peer address most significant byte first); none when short.
std::optional<std::string> ConnectionStatusLine(std::span<const uint8_t> payload);

// The line logged for a payload shorter than its layout: "Short payload: 5 of 12 bytes".
std::string ShortPayloadLine(size_t got, size_t expected);

inline constexpr const char* kDisconnectedLine =
    "Disconnected ['Link supervision timeout has expired.']";

// Binds the handlers of ble_rsp_system_get_info, ble_rsp_connection_disconnect,
// ble_rsp_gap_connect_direct, ble_evt_connection_status and ble_evt_connection_disconnected.
// A disconnection marks `status` lost.
void BindConnectionHandlers(ModuleLink& link, LinkStatus& status);

}  // namespace kalven6
