// An encoded packet as the bytes that go on the line: the fixed piece, then the array contents.
#pragma once

#include <cstdint>
#include <vector>

#include "link/encoder.h"

namespace kalven6::emulator {

inline void AppendPacket(std::vector<uint8_t>& out, const EncodedPacket& packet) {
  const auto fixed = packet.fixedPiece();
  out.insert(out.end(), fixed.begin(), fixed.end());
  out.insert(out.end(), packet.variable.begin(), packet.variable.end());
}

}  // namespace kalven6::emulator
