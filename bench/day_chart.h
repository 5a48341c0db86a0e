// A day of points in a chart (16 samples/s for 24 h): every series a slow sine about the signed
// offset, Series16 labelled, as the chart benchmarks start from.
#pragma once

#include <cmath>
#include <cstdint>

#include "chart/chart.h"

namespace kalven6 {

inline constexpr int64_t kDaySamples = 24LL * 3600 * 16;  // 1,382,400

// Sample k of the series at `position`.
inline double DayValue(int position, int64_t k) {
  return 32768.0 + 20000.0 * std::sin(double(k) * 0.001 * (position + 1));
}

inline void FillDay(Chart& chart) {
  SampleValues v;
  for (int64_t k = 0; k < kDaySamples; ++k) {
    for (int p = 0; p < kSeriesCount; ++p) v[p] = DayValue(p, k);
    chart.store().AppendSample(v, int32_t(k * 62));
  }
}

}  // namespace kalven6
