// CRC-32 as in zip, PNG and zlib (reflected polynomial 0xEDB88320, initial and final XOR all
// ones), computed by zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>

namespace kalven6 {

// Continues `crc` (0 for a fresh start) over `bytes`.
inline uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0) {
  return uint32_t(crc32_z(crc, bytes.data(), bytes.size()));
}

}  // namespace kalven6
