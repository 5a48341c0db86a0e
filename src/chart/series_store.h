// The chart's data without any view: the sixteen series in list order, their styles (what the
// chart editor changes and the chart file keeps), the recording's sample count `GlobalDataLen`
// and the breaks in the frame sequence. It is the station's SeriesSink. Every change goes
// through an operation that keeps the two revision counters the incremental drawing relies on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/sample_count.h"
#include "base/series_sink.h"
#include "base/series_table.h"
#include "chart/chart_series.h"

namespace kalven6 {

// What the chart editor changes per series, and the chart file keeps; starts as the table row.
struct SeriesStyle {
  std::string title;
  uint8_t r = 0, g = 0, b = 0;
  uint8_t lineWidth = 1;  // 0 for area series (no outline)
  bool operator==(const SeriesStyle&) const = default;
};
SeriesStyle DefaultSeriesStyle(int position);

// A break in the frame sequence ("SyncError" line): frames were lost just before point `sample`.
struct ChartGap {
  int64_t sample = 0;
  std::string text;
  bool operator==(const ChartGap&) const = default;
};

class SeriesStore : public SeriesSink {
 public:
  // `count` is shared with whoever else appends samples (the sample pipeline moves it).
  explicit SeriesStore(SampleCount& count);
  SeriesStore(const SeriesStore&) = delete;
  SeriesStore& operator=(const SeriesStore&) = delete;

  const ChartSeries& series(int position) const { return series_[position]; }
  // Write access; every change through it counts as a data change for the painter.
  ChartSeries& editSeries(int position) {
    ++dataRevision_;
    ++editRevision_;
    return series_[position];
  }
  // Changes whenever stored points change, so a view repaints only then.
  uint64_t dataRevision() const { return dataRevision_; }
  // Changes when stored points change other than by AppendSample (rewrites, clears, fills) and
  // when a series' style changes: a view that saw only appends since it last drew may draw just
  // the new points.
  uint64_t editRevision() const { return editRevision_; }

  // SeriesSink: one live sample (Series16 carries the time label); the keep-in-view rule goes to
  // the follower, if one is set; a break in the frame sequence is kept with its status line.
  void AppendSample(const SampleValues& values, int32_t labelMsOfDay) override;
  void FollowNewest(int32_t n) override;
  void NoteGap(const FrameGap& gap) override;
  void setFollower(std::function<void(int32_t)> follow) { follow_ = std::move(follow); }

  // Empties all sixteen series and forgets the gaps (start-up).
  void ClearAllSeries();

  const SeriesStyle& style(int position) const { return styles_[position]; }
  // Counts as an edit, so a view draws the whole chart again.
  void setStyle(int position, SeriesStyle style);
  // The table row of a series with this chart's title, colour and width, for drawing. The title
  // points into the store and lives until the next setStyle of that series.
  SeriesDef seriesDef(int position) const;

  // `GlobalDataLen`: the recording's length in samples.
  int32_t sampleCount() const { return count_.GlobalDataLen; }
  void setSampleCount(int32_t n) { count_.GlobalDataLen = n; }

  // The breaks in the frame sequence, in sample order. They are kept for the chart file and the
  // exports and not drawn, so they leave the revisions alone.
  const std::vector<ChartGap>& gaps() const { return gaps_; }
  void addGap(ChartGap gap) { gaps_.push_back(std::move(gap)); }
  void setGaps(std::vector<ChartGap> gaps) { gaps_ = std::move(gaps); }

  // Told before any change that loses stored points of a series (see ChartSeries), with the
  // series' position; the undo history keeps what such a change takes away.
  void setLossObserver(std::function<void(int position, size_t first)> observer) {
    lossObserver_ = std::move(observer);
  }

 private:
  static std::array<SeriesStyle, kSeriesCount> DefaultStyles();

  SampleCount& count_;
  std::array<ChartSeries, kSeriesCount> series_;
  std::array<SeriesStyle, kSeriesCount> styles_ = DefaultStyles();
  std::vector<ChartGap> gaps_;
  uint64_t dataRevision_ = 0;
  uint64_t editRevision_ = 0;
  std::function<void(int32_t)> follow_;
  std::function<void(int, size_t)> lossObserver_;
};

// Bounds-tested read of point i of the series at `position`: nullopt when 0 <= i < count fails.
std::optional<double> YValueAt(const SeriesStore& store, int position, int64_t i);
// The operator's words for a failed read or write.
std::string OutOfRangeText(int64_t i, size_t count);

}  // namespace kalven6
