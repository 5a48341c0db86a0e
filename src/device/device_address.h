// The device addresses the station connects to: six bytes kept in the order they are sent (least
// significant first), written for people as colon-separated hexadecimal, most significant first
// ("D4:6B:A1:0E:3C:61").
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/encoder.h"

namespace kalven6 {

// The two configured addresses: the manual connect and the reconnect sequence use one each.
struct DeviceAddresses {
  HwAddr ConnectAddress;
  HwAddr ActionAddress;
};

DeviceAddresses DefaultDeviceAddresses();

// "AA:BB:CC:DD:EE:FF" (upper or lower case), most significant byte first; none when malformed.
std::optional<HwAddr> ParseDeviceAddress(std::string_view text);

// Six bytes as stored (least significant first) in the written form, most significant first.
std::string FormatDeviceAddress(std::span<const uint8_t, 6> stored);
inline std::string FormatDeviceAddress(const HwAddr& address) {
  return FormatDeviceAddress(std::span<const uint8_t, 6>(address.bytes));
}

}  // namespace kalven6
