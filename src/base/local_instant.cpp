/*
 * Turns a UTC instant with its offset into ISO 8601 text and back, and works out local times of
 * day and offsets. The arithmetic is on plain milliseconds: adding the offset to UTC gives local
 * time, taking it away gives UTC, and chrono serves only for the calendar date. Parsing does not
 * apply the range of years that LocalInstantFault checks, so that is a separate step.
 */
#include "base/local_instant.h"

#include <chrono>

#include "base/hex.h"

namespace kalven6 {

namespace {

constexpr int64_t kDayMs = 86'400'000;

// Reads exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, size_t& at, size_t digits) {
  // A failed read leaves `at` where it was; it moves only once all the digits are read.
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += digits;
  return value;
}

bool Expect(std::string_view text, size_t& at, std::string_view oneOf) {
  if (at >= text.size() || oneOf.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

}  // namespace

std::string FormatLocalInstant(const LocalInstant& at) {
  using namespace std::chrono;
  const int64_t localMs = at.utcMs + int64_t(at.utcOffsetS) * 1000;
  // Rounds down rather than toward zero, so times before 1970 fall on the right day: -1 ms gives
  // day -1, and 86'399'999 ms of that day.
  const int64_t day = (localMs >= 0 ? localMs : localMs - (kDayMs - 1)) / kDayMs;
  const int64_t msOfDay = localMs - day * kDayMs;
  const year_month_day date{sys_days{days{day}}};
  std::string text;
  AppendDecimal(text, uint64_t(int(date.year())), 4);
  text.push_back('-');
  AppendDecimal(text, unsigned(date.month()), 2);
  text.push_back('-');
  AppendDecimal(text, unsigned(date.day()), 2);
  text.push_back('T');
  // The separator 0 marks the milliseconds: three digits, with nothing after them.
  const std::pair<int64_t, char> parts[] = {{msOfDay / 3'600'000, ':'},
                                            {msOfDay / 60'000 % 60, ':'},
                                            {msOfDay / 1000 % 60, '.'},
                                            {msOfDay % 1000, 0}};
  for (const auto& [value, separator] : parts) {
    AppendDecimal(text, uint64_t(value), separator == 0 ? 3 : 2);
    if (separator) text.push_back(separator);
  }
  const int32_t offset = at.utcOffsetS < 0 ? -at.utcOffsetS : at.utcOffsetS;
  text.push_back(at.utcOffsetS < 0 ? '-' : '+');
  AppendDecimal(text, uint64_t(offset / 3600), 2);
  text.push_back(':');
  AppendDecimal(text, uint64_t(offset / 60 % 60), 2);
  if (offset % 60 != 0) {
    text.push_back(':');
    AppendDecimal(text, uint64_t(offset % 60), 2);
  }
  return text;
}

std::optional<LocalInstant> ParseLocalInstant(std::string_view text) {
  using namespace std::chrono;
  size_t at = 0;
  const auto y = Digits(text, at, 4);
  if (!y || !Expect(text, at, "-")) return std::nullopt;
  const auto mo = Digits(text, at, 2);
  if (!mo || !Expect(text, at, "-")) return std::nullopt;
  const auto d = Digits(text, at, 2);
  if (!d || !Expect(text, at, "Tt ")) return std::nullopt;
  const auto h = Digits(text, at, 2);
  if (!h || !Expect(text, at, ":")) return std::nullopt;
  const auto mi = Digits(text, at, 2);
  if (!mi || !Expect(text, at, ":")) return std::nullopt;
  const auto s = Digits(text, at, 2);
  if (!s) return std::nullopt;
  int ms = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t decimals = 0;
    // The first decimal counts hundreds: ".5" is 500 ms, ".25" is 200 + 50. A fourth one is not
    // taken here and then fails as the start of the offset.
    int scale = 100;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && decimals < 3) {
      ms += (text[at++] - '0') * scale;
      scale /= 10;
      ++decimals;
    }
    if (decimals == 0) return std::nullopt;
  }
  int32_t offsetS = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const bool west = text[at++] == '-';
    const auto oh = Digits(text, at, 2);
    if (!oh || !Expect(text, at, ":")) return std::nullopt;
    const auto om = Digits(text, at, 2);
    if (!om || *om > 59) return std::nullopt;
    offsetS = (*oh * 60 + *om) * 60 * (west ? -1 : 1);
    // This bounds the hours too, which have no check of their own: +18:00 passes, +18:01 does not.
    if (offsetS > kMaxUtcOffsetS || offsetS < -kMaxUtcOffsetS) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const year_month_day date{year{*y}, month{unsigned(*mo)}, day{unsigned(*d)}};
  // Must come before sys_days, which gives some other day for a date such as 30 February. A leap
  // second (60) is refused.
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  const int64_t dayNumber = sys_days{date}.time_since_epoch().count();
  const int64_t localMs = dayNumber * kDayMs + ((*h * 60 + *mi) * 60 + *s) * 1000LL + ms;
  // Local 22:30 at +01:00 is stored as 21:30 UTC with 3600.
  return LocalInstant{localMs - int64_t(offsetS) * 1000, offsetS};
}

// The local time is checked last, when both terms are known to be small enough to add. It catches
// what the first check lets through: utcMs 0 at -3600 s is still 1969 locally.
std::optional<CaptionMessage> LocalInstantFault(const LocalInstant& at) {
  const auto within = [](int64_t ms) { return ms >= 0 && ms <= kLatestInstantMs; };
  if (!within(at.utcMs))
    return KALVEN6_CAPTION("Caption", "его начало — не дата между 1970 и 9999 годами");
  if (at.utcOffsetS > kMaxUtcOffsetS || at.utcOffsetS < -kMaxUtcOffsetS)
    return KALVEN6_CAPTION("Caption", "его смещение от UTC больше 18 часов");
  if (at.utcOffsetS % 60 != 0)
    return KALVEN6_CAPTION("Caption", "его смещение от UTC — не целое число минут");
  if (!within(at.utcMs + int64_t(at.utcOffsetS) * 1000))
    return KALVEN6_CAPTION("Caption",
                           "его начало — не дата между 1970 и 9999 годами по его местному времени");
  return std::nullopt;
}

int32_t LocalMsOfDay(const LocalInstant& at) {
  const int64_t local = at.utcMs + int64_t(at.utcOffsetS) * 1000;
  // The second modulo lifts a negative remainder into the day: -1 becomes 86'399'999.
  return int32_t((local % kDayMs + kDayMs) % kDayMs);
}

// A clock reading 00:05 at 23:00 UTC differs by 3'900'000 ms once wrapped; that rounds to four
// quarters, so 3600 s.
int32_t OffsetOfLocalReading(int64_t utcMs, int32_t localMsOfDay) {
  constexpr int64_t kQuarterMs = 15 * 60'000;
  // Local minus UTC, brought into -12 h .. +12 h (offsets up to +14 h come out as -10 h, a day
  // apart: the same time of day, which is all a reading can tell).
  int64_t diff = ((int64_t(localMsOfDay) - utcMs) % kDayMs + kDayMs) % kDayMs;
  if (diff > kDayMs / 2) diff -= kDayMs;
  // Division cuts toward zero, so half a quarter is added away from zero first, which rounds both
  // signs alike.
  const int64_t quarters = (diff + (diff >= 0 ? kQuarterMs / 2 : -kQuarterMs / 2)) / kQuarterMs;
  return int32_t(quarters * kQuarterMs / 1000);
}

}  // namespace kalven6
