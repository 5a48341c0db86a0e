#include "base/time_text.h"

#include "base/hex.h"

namespace kalven6 {

void AppendTimeOfDay(std::string& out, int32_t msOfDay) {
  const int32_t ms = msOfDay % 1000;
  const int32_t s = msOfDay / 1000;
  AppendDecimal(out, uint64_t(s / 3600 % 24), 2);
  out.push_back(':');
  AppendDecimal(out, uint64_t(s / 60 % 60), 2);
  out.push_back(':');
  AppendDecimal(out, uint64_t(s % 60), 2);
  out.push_back('.');
  AppendDecimal(out, uint64_t(ms), 3);
}

std::string FormatTimeOfDay(int32_t msOfDay) {
  std::string out;
  out.reserve(12);
  AppendTimeOfDay(out, msOfDay);
  return out;
}

}  // namespace kalven6
