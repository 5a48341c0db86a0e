// The chart's data without any view: the sixteen series in list order, their styles (what the
// chart editor changes and the chart file keeps), the recording's sample count `GlobalDataLen`,
// the breaks in the frame sequence and the recording's segments with their starts, which give
// every sample its date and time. It is the station's SeriesSink. Every change goes
// through an operation that keeps the two revision counters the incremental drawing relies on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "base/local_instant.h"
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

// A break in the frame sequence: frames were lost just before point `sample`, `lostMs` of the
// recording's time; `text` says so in words ("Gap: 3 frames lost (0.375 s)"; charts saved by
// earlier stations hold their "SyncError" line and no time).
struct ChartGap {
  int64_t sample = 0;
  std::string text;
  int64_t lostMs = 0;
  bool operator==(const ChartGap&) const = default;
};

// A stretch of the chart recorded in one go (a live stream, a replayed capture, an imported
// chart): from `firstSample` on, its samples follow each other at the stream's rate (62.5 ms),
// lost frames counted. `start` is the UTC instant of its first sample and the offset then in
// force; none when the date is unknown (a capture without a start, a chart saved without it).
// UTC is what orders the samples: a daylight-saving change moves only how they are shown.
// `zone` names the time zone it was recorded in ("Europe/Berlin"): its samples are shown with the
// offset that zone's rules give at their instant. Without one (a recording made before zones
// were kept) a sample shows the offset its time label was read with, else the start's.
struct RecordingSegment {
  int64_t firstSample = 0;
  std::optional<LocalInstant> start;
  std::string zone{};  // an initializer, so that {first, start} leaves it empty without a warning
  bool operator==(const RecordingSegment&) const = default;
};

// Where a sample lies in time, from the store's one mapping: its segment's start, the stream's
// rate (62.5 ms a sample, exact in microseconds) and the time lost in the gaps before it. A
// segment that does not know its date counts from the time label of its first sample, on a day
// of no date (`dated` false, offset 0), so an undated chart still has every time of day.
struct SampleTime {
  int64_t utcUs = 0;       // microseconds since 1970-01-01T00:00:00Z (undated: since day 0)
  int32_t utcOffsetS = 0;  // the offset in force then
  bool dated = false;
  // The instant to the millisecond (rounded down).
  LocalInstant instant() const;
  // The local time of day in milliseconds.
  int32_t msOfDay() const { return LocalMsOfDay(instant()); }
};

// A moment the operator marked on the recording: the sample it is at and an optional text.
struct ChartMark {
  int64_t sample = 0;
  std::string text;
  bool operator==(const ChartMark&) const = default;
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
  // A replayed silence: a gap of its length (within a recording), and a segment from `at` on.
  void NoteSilence(const LocalInstant& at, int64_t silentMs) override;
  void setFollower(std::function<void(int32_t)> follow) { follow_ = std::move(follow); }

  // Holding what arrives. While held, the samples, gaps and keep-in-view calls that come
  // through the SeriesSink wait in their order, each sample with the live clock's reading when
  // it came (a segment it opens starts then); the last release applies them. Whoever reads the
  // store meanwhile (a save, an export, a print) sees it as it stood when the hold began, and
  // nothing is lost. `GlobalDataLen` goes on counting the held samples; a count set meanwhile
  // (a load) is that of the stored points, and the held samples follow them. Holds are counted;
  // a release without a hold does nothing.
  void HoldAppends() { ++appendHolds_; }
  void ReleaseAppends();
  bool appendsHeld() const { return appendHolds_ > 0; }

  // Empties all sixteen series and forgets the gaps, segments and marks (start-up).
  void ClearAllSeries();

  // Segments. A sample appended while no segment is open opens one that starts at the live
  // clock's now (date unknown without a clock); BeginSegment opens one at the next sample with a
  // start given (a replay), EndSegment closes the open one, so whatever comes next is a segment
  // of its own (live data behind a replay or an imported chart).
  void setLiveClock(const Clock* clock) { liveClock_ = clock; }
  // The zone the live clock's local time follows ("Europe/Berlin"), kept with live segments.
  void setLiveZone(std::string zone) { liveZone_ = std::move(zone); }
  void BeginSegment(std::optional<LocalInstant> start, std::string zone = {});
  void EndSegment() { segmentOpen_ = false; }
  bool segmentOpen() const { return segmentOpen_; }
  const std::vector<RecordingSegment>& segments() const { return segments_; }
  // Replaces the segments (import); none is open afterwards.
  void setSegments(std::vector<RecordingSegment> segments);
  // The index of the segment holding sample i (none before the first segment).
  std::optional<size_t> segmentOf(int64_t i) const;

  // The one mapping from a sample to its time, which every display and export takes: UTC from
  // its segment's start, the stream's rate and the frames lost before it; the offset is the one
  // the sample's own time label was read with (so a label after a daylight-saving change shows
  // the new one), else the segment's; in a segment with a zone, the zone's rules at that
  // instant. A sample before the first segment or past the last is
  // placed at the stream's rate from the nearest one (an axis tick beyond the newest sample).
  SampleTime sampleTime(int64_t i) const;
  // The date and time of sample i (sampleTime's instant); none when its segment's date is
  // unknown or no segment holds i.
  std::optional<LocalInstant> timeAt(int64_t i) const;
  // The local time of day of sample i as "hh:nn:ss.zzz": of its mapped time when its date is
  // known, else its Series16 label as it was read (empty without one).
  std::string clockText(int64_t i) const;
  // The index of the first Series16 point whose UTC time is not before `utcMs` (its point count
  // when none is), for an axis that places clock times; the segments must follow each other in
  // time.
  int64_t sampleAtOrAfter(int64_t utcMs) const;

  const SeriesStyle& style(int position) const { return styles_[position]; }
  // Counts as an edit, so a view draws the whole chart again.
  void setStyle(int position, SeriesStyle style);
  // The table row of a series with this chart's title, colour and width, for drawing. The title
  // points into the store and lives until the next setStyle of that series.
  SeriesDef seriesDef(int position) const;

  // `GlobalDataLen`: the recording's length in samples.
  int32_t sampleCount() const { return count_.GlobalDataLen; }
  void setSampleCount(int32_t n);

  // The breaks in the frame sequence, in sample order. They are kept for the chart file and the
  // exports and not drawn, so they leave the revisions alone.
  const std::vector<ChartGap>& gaps() const { return gaps_; }
  void addGap(ChartGap gap) { gaps_.push_back(std::move(gap)); }
  void setGaps(std::vector<ChartGap> gaps) {
    gaps_ = std::move(gaps);
    lostBefore_.clear();
  }

  // Marks, in sample order (marks at the same sample in the order they were added). They are not
  // series points: changing them moves only marksRevision().
  const std::vector<ChartMark>& marks() const { return marks_; }
  // Inserts `mark` in sample order; its index in marks().
  size_t addMark(ChartMark mark);
  // Bounds-tested; false for a mark that does not exist.
  bool setMarkText(size_t index, std::string text);
  bool removeMark(size_t index);
  // Replaces all marks (import); they are put in sample order.
  void setMarks(std::vector<ChartMark> marks);
  uint64_t marksRevision() const { return marksRevision_; }

  // Told before any change that loses stored points of a series (see ChartSeries), with the
  // series' position; the undo history keeps what such a change takes away.
  void setLossObserver(std::function<void(int position, size_t first)> observer) {
    lossObserver_ = std::move(observer);
  }

 private:
  static std::array<SeriesStyle, kSeriesCount> DefaultStyles();

  // A sample that came while appends were held; `wallMs`: the live clock then.
  struct HeldSample {
    SampleValues values;
    int32_t labelMsOfDay = 0;
    std::optional<int64_t> wallMs;
  };
  struct HeldFollow {
    int32_t n = 0;
  };
  using HeldCall = std::variant<HeldSample, FrameGap, HeldFollow>;

  // The live clock's wall reading, none without a clock.
  std::optional<int64_t> wallNow() const;
  // Appends one sample; a segment it must open starts at `wallMs` (none: date unknown).
  void Append(const SampleValues& values, int32_t labelMsOfDay, std::optional<int64_t> wallMs);
  void KeepGap(const FrameGap& gap);

  SampleCount& count_;
  std::array<ChartSeries, kSeriesCount> series_;
  std::array<SeriesStyle, kSeriesCount> styles_ = DefaultStyles();
  std::vector<ChartGap> gaps_;
  mutable std::vector<int64_t> lostBefore_;  // lost time of the gaps before each, summed
  std::vector<RecordingSegment> segments_;
  std::vector<ChartMark> marks_;
  uint64_t marksRevision_ = 0;
  bool segmentOpen_ = false;
  const Clock* liveClock_ = nullptr;
  std::string liveZone_;
  uint64_t dataRevision_ = 0;
  uint64_t editRevision_ = 0;
  std::function<void(int32_t)> follow_;
  std::function<void(int, size_t)> lossObserver_;
  int appendHolds_ = 0;
  std::vector<HeldCall> held_;
  int32_t heldSamples_ = 0;
};

// Holds a store's appends for its lifetime.
class AppendHold {
 public:
  explicit AppendHold(SeriesStore& store) : store_(store) { store_.HoldAppends(); }
  ~AppendHold() { store_.ReleaseAppends(); }
  AppendHold(const AppendHold&) = delete;
  AppendHold& operator=(const AppendHold&) = delete;

 private:
  SeriesStore& store_;
};

// Bounds-tested read of point i of the series at `position`: nullopt when 0 <= i < count fails.
std::optional<double> YValueAt(const SeriesStore& store, int position, int64_t i);
// The operator's words for a failed read or write.
std::string OutOfRangeText(int64_t i, size_t count);

}  // namespace kalven6
