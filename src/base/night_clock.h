// The night a moment belongs to, on the local clock: a night runs from noon to noon, so the
// captures of one evening and of the small hours after it are one night; a study draws its nights
// on one clock from 18:00 to 12:00.
#pragma once

#include <cstdint>

#include "base/local_instant.h"

namespace kalven6 {

inline constexpr int64_t kNightDayMs = 86'400'000;
inline constexpr int64_t kNightEveningMs = 18 * 3'600'000;  // the study clock's 18:00
inline constexpr int64_t kNightClockMs = 18 * 3'600'000;    // 18:00 to 12:00

// The day (since 1970-01-01) whose evening begins the night holding `at`.
inline int64_t NightDay(const LocalInstant& at) {
  const int64_t local = at.utcMs + int64_t(at.utcOffsetS) * 1000 - kNightDayMs / 2;
  return local >= 0 ? local / kNightDayMs : -((-local + kNightDayMs - 1) / kNightDayMs);
}

// Milliseconds from 18:00 on the evening of `at`'s night to `at` (negative before 18:00).
inline int64_t MsSinceEvening(const LocalInstant& at) {
  return at.utcMs + int64_t(at.utcOffsetS) * 1000 - NightDay(at) * kNightDayMs - kNightEveningMs;
}

}  // namespace kalven6
