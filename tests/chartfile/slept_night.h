// An hour's night by hand, 16 samples a second, to score: 10 minutes turning (the acceleration's
// direction turning 20° every 5-s block, movement on), 40 minutes lying still on the back (+Z)
// but for a minute of turning in their middle (minutes 30-31), then 10 minutes turning again.
// The REM indicator is 100, but 1000 in minutes 40-44. Scored: the sleep period is blocks
// 122 .. 600 (epochs 21 .. 99), epochs 60 and 61 are wake, 80 .. 87 rem (the automatic threshold
// is 2 × 100), the rest of it sleep. Without `sleeps` the whole hour is turning: no sleep period.
#pragma once

#include <cmath>
#include <optional>

#include "base/local_instant.h"
#include "base/series_table.h"
#include "chart/series_store.h"

namespace kalven6::testing {

inline constexpr int64_t kSleptNightSamples = 60 * 60 * 16;
inline constexpr int64_t kDec16At2300Cet = 1797458400000;  // 2026-12-16T23:00:00+01:00

inline void FillSleptNight(SeriesStore& store, const std::optional<LocalInstant>& start,
                           bool sleeps = true) {
  store.BeginSegment(start);
  constexpr double kPi = 3.14159265358979323846;
  for (int64_t k = 0; k < kSleptNightSamples; ++k) {
    const int64_t minute = k / (60 * 16);
    const bool still = sleeps && minute >= 10 && minute < 50 && minute != 30;
    const double turn = double(k) * 0.25 * kPi / 180.0;
    SampleValues v{};
    v.fill(SeriesOffset);
    v[PosSeries15] = still ? 0.0 : 1.0;
    v[PosSeries12] = minute >= 40 && minute < 44 ? 1000.0 : 100.0;
    v[PosSeries6] += still ? 0.0 : 10000.0 * std::cos(turn);
    v[PosSeries8] += still ? 10000.0 : 10000.0 * std::sin(turn);
    const int64_t utcMs = (start ? start->utcMs : kDec16At2300Cet) + k * 125 / 2;
    store.AppendSample(v, LocalMsOfDay({utcMs, start ? start->utcOffsetS : 3600}));
  }
}

}  // namespace kalven6::testing
