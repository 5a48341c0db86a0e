// CRC-32 as in zip, PNG and zlib (reflected polynomial 0xEDB88320, initial and final XOR all ones).
#pragma once

#include <cstdint>
#include <span>

namespace kalven6 {

// Continues `crc` (0 for a fresh start) over `bytes`.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace kalven6
