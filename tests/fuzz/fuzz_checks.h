// What the fuzz targets check beyond the sanitizers: a broken promise aborts like a crash, so the
// fuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "chart/chart.h"
#include "link/log_store.h"

namespace kalven6::fuzz {

inline void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

// Every sample reached all sixteen series, two per frame.
inline void RequireWholeSamples(const Chart& chart) {
  const size_t n = chart.store().series(0).count();
  for (int p = 1; p < kSeriesCount; ++p)
    Require(chart.store().series(p).count() == n, "every series holds every sample");
  Require(n % 2 == 0, "samples come two per frame");
}

// The IN log is emptied past its limit (an unknown message's line may follow the packet's own);
// the others drop their oldest lines.
inline void RequireLogsBounded(const StationLogs& logs) {
  Require(logs.in.size() <= StationLogs::kInLimit + 2, "the IN log stays bounded");
  Require(logs.status.size() <= StationLogs::kKeptLines, "the status log stays bounded");
  Require(logs.out.size() <= StationLogs::kKeptLines, "the OUT log stays bounded");
}

}  // namespace kalven6::fuzz
