/*
 * Reads the series at the cross cursor and at the measuring cursors A and B, and turns the
 * distance between A and B into time. Measure gathers the values from the chart's store and view,
 * preferring real dates over a count of samples, and the two text functions format its numbers for
 * display.
 */
#include "chart/measurement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/local_instant.h"
#include "base/stream_rate.h"

namespace kalven6 {

namespace {

std::optional<double> ValueAt(const SeriesStore& store, int position, std::optional<int64_t> i) {
  return i ? YValueAt(store, position, *i) : std::nullopt;
}

// Works on the ordered pair and puts the sign back at the end, so swapping the cursors just
// negates the result. Samples 10 and 26 are 16 apart, which gives 1000 ms; a gap at 26 is added,
// one at 10 is not.
double StreamDeltaMs(const SeriesStore& store, int64_t a, int64_t b) {
  const int64_t lo = std::min(a, b);
  const int64_t hi = std::max(a, b);
  double ms = double(hi - lo) * kFramePeriodMs / kSamplesPerFrame;
  // A gap at sample g lost its time just before g.
  for (const ChartGap& gap : store.gaps())
    if (gap.sample > lo && gap.sample <= hi) ms += double(gap.lostMs);
  return b >= a ? ms : -ms;
}

}  // namespace

Measurement Measure(const Chart& chart) {
  const SeriesStore& store = chart.store();
  Measurement m;
  // The cursor's X is cut to a whole sample, and a position left of the data counts as sample 0.
  m.cursor = std::max<int64_t>(int64_t(chart.view().cursor().XValue), 0);
  m.a = chart.view().measureCursor(MeasureCursor::A);
  m.b = chart.view().measureCursor(MeasureCursor::B);
  if (m.a && m.b) {
    const SampleTime ta = store.sampleTime(*m.a);
    const SampleTime tb = store.sampleTime(*m.b);
    // One undated end is enough to fall back to the stream's rate.
    m.deltaMs = ta.dated && tb.dated ? double(tb.utcUs - ta.utcUs) / 1000.0
                                     : StreamDeltaMs(store, *m.a, *m.b);
  }
  for (int p = 0; p < kSeriesCount; ++p) {
    if (!chart.view().visible(p)) continue;
    MeasuredSeries s{p, ValueAt(store, p, m.cursor), ValueAt(store, p, m.a), ValueAt(store, p, m.b),
                     std::nullopt};
    if (s.atA && s.atB) s.difference = *s.atB - *s.atA;
    m.series.push_back(s);
  }
  return m;
}

CaptionText SampleTimeText(const SeriesStore& store, int64_t i) {
  if (const std::optional<LocalInstant> at = store.timeAt(i))
    return {"%1", {FormatLocalInstant(*at)}};
  return {KALVEN6_CAPTION("Caption", "отсчёт %1"), {std::to_string(i)}};
}

std::string DurationText(double ms) {
  // Whole microseconds hold every duration of the stream's rate exactly.
  const int64_t us = std::llround(std::fabs(ms) * 1000.0);
  const int64_t s = us / 1'000'000;
  char text[64];
  std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%06lld", ms < 0 ? "-" : "",
                static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                static_cast<long long>(s % 60), static_cast<long long>(us % 1'000'000));
  // For 62.5 ms the text is "0:00:00.062500", cut here to "0:00:00.0625"; a whole second keeps
  // ".000".
  std::string out(text);
  // Three decimals at least, and no trailing zeros beyond them.
  while (out.size() > out.find('.') + 4 && out.back() == '0') out.pop_back();
  return out;
}

}  // namespace kalven6
