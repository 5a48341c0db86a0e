#include "base/time_text.h"

#include "base/hex.h"

namespace kalven6 {

void AppendTimeOfDay(std::string& out, int32_t msOfDay) {
  // A time before midnight or past the day is the clock's reading on the day before or after.
  constexpr int64_t kMsPerDay = 86400000;
  const int64_t inDay = (int64_t(msOfDay) % kMsPerDay + kMsPerDay) % kMsPerDay;
  const int64_t ms = inDay % 1000;
  const int64_t s = inDay / 1000;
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
