/*
 * Judges bytes against the message table in two steps, first the header alone and then the
 * payload's own array length. The searches build on both: a plausible header has passed only the
 * first step, a found packet has passed the two. Nothing here keeps state, and found payloads are
 * views into the caller's bytes, which must outlive them.
 */
#include "link/packet_fit.h"

#include <algorithm>
#include <array>

namespace kalven6 {

namespace {

constexpr uint8_t kEventBit = 0x80;

// Bytes of the length field of the row's trailing array (0: no array).
size_t ArrayLengthBytes(const MessageDef& def) {
  ParamType last{};
  // The highest nonzero nibble is the last parameter: 0x82 gives 2, then 8, a byte array with a
  // one-byte length field.
  for (uint32_t word = def.parameterTypes; word != 0; word >>= 4) last = ParamType(word & 0xF);
  switch (last) {
    case ParamUInt8Array:
    case ParamString:
      return 1;
    case ParamUInt16Array:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

HeaderFit CheckHeader(MessageHeader header) {
  if ((header.bytes[0] & ~kEventBit) != 0) return HeaderFit::Damaged;
  const MessageDef* def = LookupMessageDef(header);
  if (!def) return HeaderFit::Unknown;
  const uint8_t fixed = def->header.payloadLength();
  // The header's length already counts the array's bytes, so for a row ending in an array the
  // fixed part is only a minimum.
  const bool fits = ArrayLengthBytes(*def) != 0 ? header.payloadLength() >= fixed
                                                : header.payloadLength() == fixed;
  return fits ? HeaderFit::Fits : HeaderFit::Damaged;
}

bool PayloadFits(MessageHeader header, std::span<const uint8_t> payload) {
  const MessageDef* def = LookupMessageDef(header);
  if (!def) return false;
  const size_t fixed = def->header.payloadLength();
  const size_t lengthBytes = ArrayLengthBytes(*def);
  if (lengthBytes == 0) return payload.size() == fixed;
  if (payload.size() < fixed) return false;
  // The fixed part ends with the length field, low byte first: with fixed 5 and one length byte,
  // payload[4] = 20 requires 25 bytes in all.
  size_t arrayLength = payload[fixed - lengthBytes];
  if (lengthBytes == 2) arrayLength |= size_t(payload[fixed - 1]) << 8;
  return payload.size() == fixed + arrayLength;
}

bool IsPlausibleHeader(std::span<const uint8_t, 4> bytes) {
  MessageHeader header;
  std::copy(bytes.begin(), bytes.end(), header.bytes.begin());
  return CheckHeader(header) == HeaderFit::Fits;
}

std::optional<size_t> FindPlausibleHeader(std::span<const uint8_t> bytes, size_t from) {
  for (size_t at = from; at + 4 <= bytes.size(); ++at)
    if (IsPlausibleHeader(bytes.subspan(at).first<4>())) return at;
  return std::nullopt;
}

std::vector<FoundPacket> FindWholePackets(std::span<const uint8_t> bytes) {
  std::vector<FoundPacket> found;
  std::optional<size_t> at = FindPlausibleHeader(bytes, 0);
  while (at) {
    MessageHeader header;
    std::copy_n(bytes.begin() + std::ptrdiff_t(*at), 4, header.bytes.begin());
    const size_t end = *at + 4 + header.payloadLength();
    if (end <= bytes.size()) {
      const std::span<const uint8_t> payload = bytes.subspan(*at + 4, header.payloadLength());
      if (PayloadFits(header, payload)) {
        found.push_back({*at, header, payload});
        at = FindPlausibleHeader(bytes, end);
        continue;
      }
    }
    // Moves on by one byte only, since the payload a false header claims may contain a real
    // packet.
    at = FindPlausibleHeader(bytes, *at + 1);
  }
  return found;
}

}  // namespace kalven6
