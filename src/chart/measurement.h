// Measuring between the cursors A and B: the date and time of each, the time between them, and
// every visible series' value at each and their difference; the same values at the cross cursor
// for its read-out table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/caption.h"
#include "chart/chart.h"

namespace kalven6 {

// One visible series at the cross cursor, A and B; a value is empty where the series has no
// point (or the cursor is not set), the difference B − A where both are there.
struct MeasuredSeries {
  int position = 0;
  std::optional<double> atCursor;
  std::optional<double> atA;
  std::optional<double> atB;
  std::optional<double> difference;
  bool operator==(const MeasuredSeries&) const = default;
};

struct Measurement {
  int64_t cursor = 0;  // the cross cursor's sample
  std::optional<int64_t> a;
  std::optional<int64_t> b;
  // B − A in milliseconds when both are set: from their instants when both are known, else at the
  // stream's rate (62.5 ms a sample) plus the time lost in the gaps between them.
  std::optional<double> deltaMs;
  std::vector<MeasuredSeries> series;  // the visible ones, in list order
  bool operator==(const Measurement&) const = default;
};

Measurement Measure(const Chart& chart);

// The date and time of sample i as the CSV export writes it ("2026-12-16T22:30:00.000+01:00"), or
// "отсчёт i" when its date is unknown.
CaptionText SampleTimeText(const SeriesStore& store, int64_t i);

// A signed duration as "H:MM:SS.fff" (more decimals when the milliseconds have a fraction:
// "0:00:00.0625").
std::string DurationText(double ms);

}  // namespace kalven6
