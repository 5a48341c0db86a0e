#include "chart/recording_span.h"

#include <algorithm>

#include "base/stream_rate.h"

namespace kalven6 {

namespace {

constexpr int64_t kDayMs = 86'400'000;

// The days of `ms`, whole: "31".
std::string Days(int64_t ms) {
  return std::to_string(ms / kDayMs);
}

}  // namespace

std::optional<CaptionMessage> RecordingTimeFault(const std::vector<ChartGap>& gaps,
                                                 const std::vector<RecordingSegment>& segments,
                                                 int64_t samples) {
  // Lost time before each gap, summed; a sum past the bound ends the walk before it can grow
  // further (every gap's own time is bounded by its reader, far below overflowing).
  std::vector<int64_t> lostBefore{0};
  for (size_t k = 0; k < gaps.size(); ++k) {
    const ChartGap& gap = gaps[k];
    const CaptionMessage where{KALVEN6_CAPTION("Caption", "пропуск %1: "), {std::to_string(k + 1)}};
    if (k > 0 && gap.sample < gaps[k - 1].sample)
      return where + KALVEN6_CAPTION("Caption", "не по порядку отсчётов");
    if (gap.lostMs < 0)
      return where + KALVEN6_CAPTION("Caption", "его потерянное время отрицательно");
    lostBefore.push_back(lostBefore.back() + std::min(gap.lostMs, kMaxRecordingSpanMs + 1));
    if (lostBefore.back() > kMaxRecordingSpanMs)
      return CaptionMessage{
          KALVEN6_CAPTION("Caption", "пропуски: их потерянное время в сумме больше %1 дн."),
          {Days(kMaxRecordingSpanMs)}};
  }
  // Lost time of the gaps at samples first+1 .. last (a gap at a segment's first sample is the
  // silence before it, which its start tells).
  const auto lostBetween = [&](int64_t first, int64_t last) {
    const auto at = [&](int64_t sample) {
      return lostBefore[size_t(
          std::lower_bound(gaps.begin(), gaps.end(), sample,
                           [](const ChartGap& g, int64_t s) { return g.sample < s; }) -
          gaps.begin())];
    };
    return last > first ? at(last + 1) - at(first + 1) : 0;
  };
  const auto streamMs = [](int64_t n) { return n * kFramePeriodMs / kSamplesPerFrame; };

  // From the first sample to the last: the samples at the stream's rate, the time lost in gaps,
  // and the silences between dated segments beyond what their samples account for.
  int64_t spanMs = streamMs(std::max<int64_t>(samples - 1, 0)) + lostBefore.back();
  const RecordingSegment* firstDated = nullptr;
  const RecordingSegment* lastDated = nullptr;
  for (size_t k = 0; k < segments.size(); ++k) {
    const RecordingSegment& segment = segments[k];
    if (!segment.start) continue;
    const CaptionMessage where{KALVEN6_CAPTION("Caption", "сегмент %1: "), {std::to_string(k + 1)}};
    if (const std::optional<CaptionMessage> fault = LocalInstantFault(*segment.start))
      return where + *fault;
    if (lastDated) {
      if (segment.start->utcMs < lastDated->start->utcMs)
        return where + KALVEN6_CAPTION("Caption", "он начинается раньше сегмента перед ним");
      const int64_t expected = lastDated->start->utcMs +
                               streamMs(segment.firstSample - lastDated->firstSample) +
                               lostBetween(lastDated->firstSample, segment.firstSample - 1);
      spanMs += std::max<int64_t>(segment.start->utcMs - expected, 0);
    }
    if (spanMs > kMaxRecordingSpanMs) break;
    if (!firstDated) firstDated = &segment;
    lastDated = &segment;
  }
  if (spanMs > kMaxRecordingSpanMs)
    return CaptionMessage{KALVEN6_CAPTION("Caption",
                                          "сегменты: запись длилась бы больше %1 дн. от её "
                                          "первого отсчёта до последнего"),
                          {Days(kMaxRecordingSpanMs)}};
  if (firstDated) {
    const LocalInstant last{firstDated->start->utcMs + spanMs, firstDated->start->utcOffsetS};
    if (LocalInstantFault(last))
      return CaptionMessage{KALVEN6_CAPTION(
          "Caption", "сегменты: последний отсчёт записи пришёлся бы на время после 9999 года")};
  }
  return std::nullopt;
}

}  // namespace kalven6
