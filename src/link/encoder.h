// The one way to send a module command: a message-table row and its parameters in order, packed by
// the row's parameter types into the fixed piece (header and fixed payload) and the variable piece
// (the contents of a trailing array), then handed to the module output.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <variant>

namespace kalven6 {

// A 6-byte device address in the order it is sent (least significant byte first).
struct HwAddr {
  std::array<uint8_t, 6> bytes{};
};

// An array parameter: its length and its bytes.
struct Bytes {
  std::span<const uint8_t> data;
};

// One parameter: an integer (its low 8, 16 or 32 bits are used), an array or an address.
using CommandArg = std::variant<int64_t, Bytes, HwAddr>;

struct EncodedPacket {
  std::array<uint8_t, 4 + 128> fixed{};
  uint8_t fixedLength = 4;
  std::span<const uint8_t> variable;  // refers to the caller's array argument

  std::span<const uint8_t> fixedPiece() const { return {fixed.data(), fixedLength}; }
};

// Packs the row's parameters. The first length counts only the fixed piece; header byte 1 holds
// the whole payload length (fixed part plus array contents).
EncodedPacket EncodeCommand(uint8_t row, std::initializer_list<CommandArg> args);

// The output function: fixed piece, then variable piece. Returns false when nothing was written.
using ModuleOutput =
    std::function<bool(std::span<const uint8_t> fixed, std::span<const uint8_t> variable)>;

// Encodes and hands the packet to `output`; an unset output drops it. Returns whether it was
// written.
bool SendCommand(const ModuleOutput& output, uint8_t row, std::initializer_list<CommandArg> args);

}  // namespace kalven6
