#include "chart/tick_labels.h"

#include <optional>

#include "base/stream_rate.h"
#include "base/time_text.h"

namespace kalven6 {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// The label the point at x will carry, projected from the newest labelled point.
std::string ProjectedLabel(const ChartSeries& s, int64_t x) {
  const int64_t last = int64_t(s.count()) - 1;
  const std::optional<int32_t> newest = s.labelAt(size_t(last));
  if (!newest) return {};
  if (s.labelKind() == LabelKind::Number) return std::to_string(*newest + (x - last));
  // The newest point ends its frame; the next one starts a new frame.
  const int64_t framesAhead = (x - last + kSamplesPerFrame - 1) / kSamplesPerFrame;
  return FormatTimeOfDay(int32_t((*newest + framesAhead * kFramePeriodMs) % kMsPerDay));
}

}  // namespace

const ChartSeries* TickLabelSeries(const Chart& chart) {
  for (int pos = 0; pos < kSeriesCount; ++pos)
    if (chart.view().visible(pos) && chart.store().series(pos).hasLabels())
      return &chart.store().series(pos);
  return nullptr;
}

std::string BottomTickText(const Chart& chart, int64_t x) {
  const ChartSeries* labelled = TickLabelSeries(chart);
  if (!labelled) return std::to_string(x);
  if (x < 0) return {};
  if (size_t(x) < labelled->count()) return labelled->labelText(size_t(x));
  return ProjectedLabel(*labelled, x);
}

}  // namespace kalven6
