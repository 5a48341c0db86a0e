// An instant together with the UTC offset in force where it was taken: enough to tell the
// local date and time of a recording's start, across midnight and daylight-saving changes,
// without a time-zone database. Its text is ISO 8601 with the offset
// ("2026-12-16T22:30:00.000+01:00").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/caption.h"

namespace kalven6 {

// Offsets beyond ±18 h exist nowhere; larger ones are taken for damage.
inline constexpr int32_t kMaxUtcOffsetS = 18 * 3600;
// 9999-12-31T23:59:59.999: the last instant a four-digit year can name.
inline constexpr int64_t kLatestInstantMs = 253'402'300'799'999;

struct LocalInstant {
  int64_t utcMs = 0;       // milliseconds since 1970-01-01T00:00:00Z
  int32_t utcOffsetS = 0;  // local time minus UTC, in seconds (+3600 for UTC+01:00)

  bool operator==(const LocalInstant&) const = default;
};

// "2026-12-16T22:30:00.000+01:00": the local time with milliseconds and the offset (seconds of
// an offset that has them are left out).
std::string FormatLocalInstant(const LocalInstant& at);

// Reads "YYYY-MM-DDTHH:MM:SS[.fff](Z|+HH:MM|-HH:MM)" (1 to 3 decimals, a space allowed for the
// "T"); none for a date or time that does not exist, a missing offset, or anything else. The
// offset is required: a local time alone is ambiguous across a daylight-saving change.
std::optional<LocalInstant> ParseLocalInstant(std::string_view text);

// Why `at` cannot date a recording read from outside (a chart file, a CSV, a capture's header),
// in words to follow its field's name ("его начало — не дата между 1970 и 9999 годами"); none
// when it can: its UTC instant and its local date and time lie within 1970-01-01T00:00:00.000 ..
// 9999-12-31T23:59:59.999, and its offset is within 18 hours and a whole number of minutes (no
// clock keeps seconds in its offset, and the text of an instant has no room for them).
std::optional<CaptionMessage> LocalInstantFault(const LocalInstant& at);

// The local time of day (0 .. 86'399'999 ms) at `at`.
int32_t LocalMsOfDay(const LocalInstant& at);

// The offset in force when the UTC instant `utcMs` read `localMsOfDay` on a local clock: their
// difference rounded to the quarter hour (every offset in use is a multiple of 15 minutes, and a
// clock read a little later or earlier stays within that).
int32_t OffsetOfLocalReading(int64_t utcMs, int32_t localMsOfDay);

}  // namespace kalven6
