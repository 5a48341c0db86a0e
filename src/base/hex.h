// Upper-case hexadecimal and decimal text without printf, for the traffic logs' hot path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kalven6 {

// Writes the two digits of `b` at `p` and returns the position after them.
inline char* PutHex2(char* p, uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  p[0] = kDigits[b >> 4];
  p[1] = kDigits[b & 0x0F];
  return p + 2;
}

inline void AppendHex2(std::string& out, uint8_t b) {
  char digits[2];
  PutHex2(digits, b);
  out.append(digits, 2);
}

inline void AppendHex(std::string& out, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) AppendHex2(out, b);
}

// Decimal with at least `minDigits` digits, zero-filled ("%02d" for non-negative values).
inline void AppendDecimal(std::string& out, uint64_t value, int minDigits = 1) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = char('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < minDigits; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace kalven6
