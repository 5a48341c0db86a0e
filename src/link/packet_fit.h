// What a packet of the module looks like, for telling a damaged line from a good one. The stream
// carries no start marker and no checksum, so the message table is the only witness: a header
// names a row, and the row's parameter layout fixes the payload length (exactly, or through the
// length byte of its trailing array).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/message_table.h"

namespace kalven6 {

enum class HeaderFit {
  Fits,     // a row of the table with a length its layout allows
  Unknown,  // no row: possibly a message the table lacks, judged by what follows
  Damaged,  // cannot be a header the module sent
};

// Byte 0 beyond the event bit is always 0 (technology type 0, lengths below 256); a row's
// length is its fixed part exactly, or at least the fixed part when the row ends in an array.
HeaderFit CheckHeader(MessageHeader header);

// For a header that fits: whether the payload's array length byte (if the row has an array)
// accounts for exactly the bytes after the fixed part.
bool PayloadFits(MessageHeader header, std::span<const uint8_t> payload);

// A header the framer may take up after damage: one that fits.
bool IsPlausibleHeader(std::span<const uint8_t, 4> bytes);

// Offset of the first plausible header that lies wholly inside `bytes` at or after `from`.
std::optional<size_t> FindPlausibleHeader(std::span<const uint8_t> bytes, size_t from);

struct FoundPacket {
  size_t offset;  // of the header in the bytes searched
  MessageHeader header;
  std::span<const uint8_t> payload;
};

// The whole packets of known rows in `bytes`, which may begin and end inside a packet: from the
// first plausible header, packet after packet as long as each fits; past one that does not, the
// next plausible header.
std::vector<FoundPacket> FindWholePackets(std::span<const uint8_t> bytes);

}  // namespace kalven6
