/*
 * Chooses where the bottom axis has ticks and what they say. When the store can date its first and
 * last samples, ClockTicks steps through round local times and SampleTimes maps each one back to a
 * sample position. Otherwise BottomTicksOf steps through round sample numbers, and BottomTickText
 * takes each text from the store's clock, a series' label, a label projected past the newest
 * point, or the bare number.
 */
#include "chart/tick_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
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
  // The samples of one frame share a time: 1 or 2 samples past the newest are one frame ahead, 3
  // are two. The remainder wraps the time of day at midnight.
  return FormatTimeOfDay(int32_t((*newest + framesAhead * kFramePeriodMs) % kMsPerDay));
}

constexpr double kSampleMs = double(kFramePeriodMs) / kSamplesPerFrame;
constexpr double kFarSamples = 1e12;

// Round steps of the clock, in milliseconds.
constexpr std::array<int64_t, 25> kClockSteps = {
    100,       200,           500,           1'000,          2'000,
    5'000,     10'000,        15'000,        30'000,         60'000,
    120'000,   300'000,       600'000,       900'000,        1'800'000,
    3'600'000, 7'200'000,     10'800'000,    21'600'000,     43'200'000,
    kMsPerDay, 2 * kMsPerDay, 7 * kMsPerDay, 14 * kMsPerDay, 28 * kMsPerDay};

// The recording's clock over sample positions: UTC of a position (within the data from the
// samples' times, outside it at the stream's rate) and back.
class SampleTimes {
 public:
  explicit SampleTimes(const SeriesStore& store)
      : store_(store), last_(int64_t(store.series(PosSeries16).count()) - 1) {}

  // Must hold before at() or position() is called, as both read the times of the first and last
  // samples without checking them.
  bool known() const {
    return last_ >= 0 && store_.timeAt(0) && store_.timeAt(last_) &&
           store_.timeAt(0)->utcMs <= store_.timeAt(last_)->utcMs;
  }
  LocalInstant at(double x) const {
    // Beyond a few thousand years of samples a position means nothing; kept to where it converts.
    x = std::clamp(x, -kFarSamples, kFarSamples);
    // The nearest sample within the data gives the time and the rest is added at the stream's
    // rate: x = 10.5 is sample 10 plus 31 ms, x = -2 is sample 0 less 125 ms.
    const int64_t i = std::clamp<int64_t>(int64_t(std::floor(x)), 0, last_);
    LocalInstant t = *store_.timeAt(i);
    t.utcMs += int64_t(std::floor((x - double(i)) * kSampleMs));
    return t;
  }
  double position(int64_t utcMs) const {
    const LocalInstant first = *store_.timeAt(0);
    const LocalInstant last = *store_.timeAt(last_);
    if (utcMs <= first.utcMs) return double(utcMs - first.utcMs) / kSampleMs;
    if (utcMs >= last.utcMs) return double(last_) + double(utcMs - last.utcMs) / kSampleMs;
    const int64_t after = store_.sampleAtOrAfter(utcMs);
    const int64_t tAfter = store_.timeAt(after)->utcMs;
    // An exact hit needs no interpolation, and sample 0 has no neighbour before it to interpolate
    // from.
    if (tAfter == utcMs || after == 0) return double(after);
    const int64_t tBefore = store_.timeAt(after - 1)->utcMs;
    // Linear between the two neighbours, so a time lost in a gap still gets a place: 2000 ms
    // between samples at 1000 and 5000 ms lies a quarter of the way.
    return double(after - 1) + double(utcMs - tBefore) / double(tAfter - tBefore);
  }

 private:
  const SeriesStore& store_;
  int64_t last_;
};

// Rounds down for negative `a` too, where plain division would round toward zero: -1 by 500 gives
// -1. `b` must be positive.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::vector<BottomTick> ClockTicks(const SampleTimes& times, const AxisRange& window,
                                   double minSamplesApart) {
  const LocalInstant from = times.at(window.min);
  const LocalInstant to = times.at(window.max);
  // Clock time per sample over the window: gaps and segments may stretch it.
  const double msPerSample = window.max > window.min
                                 ? double(to.utcMs - from.utcMs) / (window.max - window.min)
                                 : kSampleMs;
  // At 62.5 ms per sample, ticks 100 samples apart want 6250 ms and get the 10 s step.
  const double wantMs = minSamplesApart * std::max(msPerSample, kSampleMs);
  int64_t step = kClockSteps.back();
  for (const int64_t s : kClockSteps)
    if (double(s) >= wantMs) {
      step = s;
      break;
    }
  // Past the largest listed step, the step is rounded up to whole days.
  if (double(step) < wantMs) step = int64_t(std::ceil(wantMs / double(kMsPerDay))) * kMsPerDay;
  // The left edge's offset serves the whole window, so the ticks stay one step apart even where
  // the offset changes.
  const int64_t offsetMs = int64_t(from.utcOffsetS) * 1000;
  const int64_t fromLocal = from.utcMs + offsetMs;
  const int64_t toLocal = to.utcMs + offsetMs;
  const bool dated =
      FloorDiv(fromLocal, kMsPerDay) != FloorDiv(toLocal, kMsPerDay) || step >= kMsPerDay;
  // The text's parts in "2026-12-16T23:59:40.125+00:00".
  const size_t timeLength = step >= kMsPerDay ? 0 : step < 1'000 ? 12 : step < 60'000 ? 8 : 5;
  std::vector<BottomTick> ticks;
  std::string lastDate;
  // Starts at the first multiple of the step not before the left edge: 12,345 with a step of
  // 10,000 gives 20,000.
  for (int64_t local = FloorDiv(fromLocal + step - 1, step) * step; local <= toLocal;
       local += step) {
    const double x = times.position(local - offsetMs);
    // The window's edges were rounded down to milliseconds, so a tick at an edge can map just
    // outside it.
    if (x < window.min || x > window.max) continue;
    // Only the UTC offset comes from the nearest sample; the time is then set to the tick's own,
    // which keeps the text round.
    LocalInstant at = times.at(std::round(x));
    at.utcMs = local - offsetMs;
    const std::string full = FormatLocalInstant(at);
    const std::string date = full.substr(0, 10);
    std::string text;
    const bool withDate = dated && (date != lastDate || timeLength == 0);
    if (withDate) text = date;
    if (timeLength > 0) {
      if (!text.empty()) text.push_back(' ');
      // From character 11, a length of 12 gives "23:59:40.125", 8 gives "23:59:40" and 5 gives
      // "23:59".
      text.append(full, 11, timeLength);
    }
    lastDate = date;
    ticks.push_back({x, std::move(text), withDate});
  }
  return ticks;
}

}  // namespace

double NiceStep(double unitsPerPixel, int pixels) {
  // The lower bound keeps the logarithm away from zero. A raw step of 37 has decade 10 and becomes
  // 50; 60 exceeds all three multiples and becomes 100.
  const double raw = std::max(unitsPerPixel * pixels, 1e-9);
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * decade >= raw) return m * decade;
  return 10.0 * decade;
}

std::vector<BottomTick> BottomTicksOf(const Chart& chart, const AxisRange& window,
                                      double minSamplesApart) {
  const SampleTimes times(chart.store());
  if (times.known()) return ClockTicks(times, window, minSamplesApart);
  std::vector<BottomTick> ticks;
  // At least 1, so that no two ticks fall on the same sample.
  const double step = std::max(1.0, NiceStep(minSamplesApart, 1));
  for (double x = std::ceil(window.min / step) * step; x <= window.max; x += step)
    ticks.push_back({x, BottomTickText(chart, int64_t(x))});
  return ticks;
}

const ChartSeries* TickLabelSeries(const Chart& chart) {
  // The recording's time labels, shown or not.
  const ChartSeries& times = chart.store().series(PosSeries16);
  if (times.labelKind() == LabelKind::TimeOfDay) return &times;
  for (int pos = 0; pos < kSeriesCount; ++pos)
    if (chart.view().visible(pos) && chart.store().series(pos).hasLabels())
      return &chart.store().series(pos);
  return nullptr;
}

std::string BottomTickText(const Chart& chart, int64_t x) {
  const ChartSeries* labelled = TickLabelSeries(chart);
  if (!labelled) return std::to_string(x);
  // Positions before the first sample stay blank once a series supplies labels; without one they
  // show their number above.
  if (x < 0) return {};
  // A dated recording's times come from the store's one mapping, gaps counted.
  if (chart.store().sampleTime(x).dated) return chart.store().clockText(x);
  if (size_t(x) < labelled->count()) return labelled->labelText(size_t(x));
  return ProjectedLabel(*labelled, x);
}

}  // namespace kalven6
