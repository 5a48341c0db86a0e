// How long a recording may last, and the one check of a recording's time line that every reader
// of outside input applies (and the chart file's writer, so the station never writes a file it
// would refuse): what its samples, its gaps' lost time and its segments' dates say about when its
// samples were taken. A small file could otherwise declare centuries of lost time, and every
// reckoning by time (the epoch table, the axis, the report) would pay for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/caption.h"
#include "chart/series_store.h"

namespace kalven6 {

// The longest a recording may last from its first sample to its last, lost time and the silences
// between its segments included: a month, beyond any series of nights recorded in one go (a chart
// file holds at most 24 days of samples). Nothing reckoned by time allocates for more.
inline constexpr int64_t kMaxRecordingSpanMs = 31LL * 24 * 3600 * 1000;

// The first fault of the time line of a recording of `samples` samples with these gaps and
// segments, naming the field ("пропуски", "сегмент 3"); none when its samples' dates are sound:
// - gaps in sample order, their lost time not negative;
// - every segment's start a date LocalInstantFault accepts, each dated segment starting no
//   earlier than the dated one before it;
// - from its first sample to its last, at most kMaxRecordingSpanMs, and its last sample's date
//   within the year 9999.
// The segments' first samples are taken to increase (their readers check that first).
std::optional<CaptionMessage> RecordingTimeFault(const std::vector<ChartGap>& gaps,
                                                 const std::vector<RecordingSegment>& segments,
                                                 int64_t samples);

}  // namespace kalven6
