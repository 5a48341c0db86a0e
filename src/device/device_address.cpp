/*
 * Converts device addresses between colon-separated text and six stored bytes, reversing the order
 * both ways, so parsing a formatted address gives back the same bytes.
 */
#include "device/device_address.h"

#include "base/hex.h"

namespace kalven6 {

namespace {

std::optional<uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return uint8_t(c - '0');
  if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
  return std::nullopt;
}

}  // namespace

DeviceAddresses DefaultDeviceAddresses() {
  // The results are dereferenced unchecked, so both literals must stay well formed.
  return {*ParseDeviceAddress("D4:6B:A1:0E:3C:61"), *ParseDeviceAddress("D4:6B:A1:0E:3C:62")};
}

std::optional<HwAddr> ParseDeviceAddress(std::string_view text) {
  // Six digit pairs and five colons make 17 characters; this exact length keeps every index in the
  // loop within the text.
  constexpr size_t kLength = 6 * 3 - 1;
  if (text.size() != kLength) return std::nullopt;
  HwAddr address;
  for (size_t i = 0; i < 6; ++i) {
    const size_t at = i * 3;
    if (i > 0 && text[at - 1] != ':') return std::nullopt;
    const std::optional<uint8_t> high = HexDigit(text[at]);
    const std::optional<uint8_t> low = HexDigit(text[at + 1]);
    if (!high || !low) return std::nullopt;
    // The first pair goes to the last byte: in D4:6B:A1:0E:3C:61, D4 lands in bytes[5] and 61 in
    // bytes[0].
    address.bytes[5 - i] = uint8_t(*high << 4 | *low);
  }
  return address;
}

std::string FormatDeviceAddress(std::span<const uint8_t, 6> stored) {
  std::string text;
  text.reserve(17);
  for (size_t i = 0; i < 6; ++i) {
    if (i > 0) text.push_back(':');
    AppendHex2(text, stored[5 - i]);
  }
  return text;
}

}  // namespace kalven6
