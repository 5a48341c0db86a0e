/*
 * Checks, from a table of segment starts and gaps, which sample ranges count as settling. Each
 * case fills a store with segments and gaps but no samples, so the expected ranges depend on those
 * starts alone and are not cut to the chart's length.
 */
#include "chart/settling_ranges.h"

#include <gtest/gtest.h>

#include "signal/settling.h"

namespace kalven6 {
namespace {

constexpr int64_t K = kSettlingSamples;

// A chart of `samples` points with segments beginning at `segments` and gaps of (sample, lost ms).
struct RangeCase {
  const char* name;
  std::vector<int64_t> segments;
  std::vector<std::pair<int64_t, int64_t>> gaps;
  int64_t from;
  // Half-open: the second number is the first sample after the range.
  std::vector<SampleRange> ranges;
};

class SettlingRangesTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SettlingRangesTest, FollowStreamStarts) {
  const RangeCase& c = GetParam();
  SampleCount count;
  SeriesStore store(count);
  std::vector<RecordingSegment> segments;
  for (int64_t first : c.segments) segments.push_back({first, std::nullopt});
  store.setSegments(segments);
  std::vector<ChartGap> gaps;
  for (const auto& [sample, lostMs] : c.gaps) gaps.push_back({sample, "gap", lostMs});
  store.setGaps(gaps);
  EXPECT_EQ(SettlingRanges(store, c.from), c.ranges);
}

// A gap restarts settling from exactly kRestartGapMs up, and shorter gaps are not added together:
// kRestartGapMs - 125 and 125 start nothing. Overlapping or touching ranges merge, so starts at 0
// and K - 10 give one range ending at 2K - 10. With from at 9000 + K - 1 the range from 9000 still
// has one sample left and is kept whole; one sample later it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, SettlingRangesTest,
    ::testing::Values(
        RangeCase{"TheFirstSampleStartsOne", {0}, {}, 0, {{0, K}}},
        RangeCase{"AChartWithoutSegmentsToo", {}, {}, 0, {{0, K}}},
        RangeCase{"EverySegment", {0, 5000}, {}, 0, {{0, K}, {5000, 5000 + K}}},
        RangeCase{"AReconnectionsGap", {0}, {{9000, 8000}}, 0, {{0, K}, {9000, 9000 + K}}},
        RangeCase{"AGapOfASecond", {0}, {{9000, kRestartGapMs}}, 0, {{0, K}, {9000, 9000 + K}}},
        RangeCase{
            "NotAFewFramesLost", {0}, {{9000, kRestartGapMs - 125}, {9500, 125}}, 0, {{0, K}}},
        RangeCase{"OneWithinAnotherGoesOnFromIt", {0}, {{K - 10, 5000}}, 0, {{0, 2 * K - 10}}},
        RangeCase{"OneRightAfterAnotherJoinsIt", {0, K}, {}, 0, {{0, 2 * K}}},
        RangeCase{"OnlyThoseEndingAfterFrom",
                  {0, 20000},
                  {{9000, 3000}},
                  9000 + K - 1,
                  {{9000, 9000 + K}, {20000, 20000 + K}}},
        RangeCase{"NoneOverBeforeFrom", {0}, {{9000, 3000}}, 9000 + K, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalven6
