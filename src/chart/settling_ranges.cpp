/*
 * Gathers the stream starts whose settling still reaches past `from`, taken from sample 0, the
 * segments and the gaps long enough to restart the chain, then sorts them and turns them into
 * merged ranges.
 */
#include "chart/settling_ranges.h"

#include <algorithm>

#include "signal/settling.h"

namespace kalven6 {

bool RestartsStream(const ChartGap& gap) {
  return gap.lostMs >= kRestartGapMs;
}

std::vector<SampleRange> SettlingRanges(const SeriesStore& store, int64_t from) {
  // Starts before this one have settled by `from`.
  const int64_t earliest = from - kSettlingSamples;
  std::vector<int64_t> starts;
  if (earliest < 0) starts.push_back(0);
  for (const RecordingSegment& segment : store.segments())
    if (segment.firstSample > earliest) starts.push_back(segment.firstSample);
  const std::vector<ChartGap>& gaps = store.gaps();
  const auto first = std::upper_bound(gaps.begin(), gaps.end(), earliest,
                                      [](int64_t at, const ChartGap& g) { return at < g.sample; });
  for (auto gap = first; gap != gaps.end(); ++gap)
    if (RestartsStream(*gap)) starts.push_back(gap->sample);
  std::sort(starts.begin(), starts.end());

  std::vector<SampleRange> ranges;
  for (int64_t start : starts) {
    const int64_t end = start + kSettlingSamples;
    // With the starts sorted, a new one can touch only the last range. A duplicate, such as sample
    // 0 named by a segment too, merges here.
    if (!ranges.empty() && start <= ranges.back().end)
      ranges.back().end = std::max(ranges.back().end, end);
    else
      ranges.push_back({start, end});
  }
  return ranges;
}

}  // namespace kalven6
