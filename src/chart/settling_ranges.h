// Which samples of a chart were recorded while the signal chain settled: the first
// kSettlingSamples samples after every start of a stream. A stream starts at the first sample of
// each of the chart's segments (a live stream, a replay, an imported chart) and again after a
// break in the frame sequence that lost at least kRestartGapMs (a reconnection: the sequence alone
// takes 4.4 s; a line that drops a frame now and then does not upset the filters). The epochs, the
// report and the chart all ask here, so the chart shows as settling what the figures leave out.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/series_store.h"

namespace kalven6 {

inline constexpr int64_t kRestartGapMs = 1000;

// Samples [first, end).
struct SampleRange {
  int64_t first = 0;
  int64_t end = 0;
  bool operator==(const SampleRange&) const = default;
};

// Whether the chain starts afresh after `gap`.
bool RestartsStream(const ChartGap& gap);

// The settling stretches that end after sample `from`, in order and apart from each other; the last
// may reach beyond the newest sample (it goes on settling as samples come).
std::vector<SampleRange> SettlingRanges(const SeriesStore& store, int64_t from = 0);

}  // namespace kalven6
