/*
 * Stores the chart's series with the gaps, segments and marks that go with them, and works out
 * when each sample was taken. Live calls enter through AppendSample, NoteGap and FollowNewest,
 * which either act at once or queue while a hold is on; ReleaseAppends replays the queue in order.
 * Times are not stored per sample: sampleTime computes them from the segment's start, the sample
 * rate and the lost time of the gaps, and timeAt, clockText and sampleAtOrAfter build on it. The
 * searches need segments and gaps in sample order.
 */
#include "chart/series_store.h"

#include <algorithm>

#include "base/frame_gap.h"
#include "base/stream_rate.h"
#include "base/time_text.h"
#include "base/time_zone.h"

namespace kalven6 {

namespace {

constexpr int64_t kDayMs = 86'400'000;

// Microseconds from one sample to the next at the stream's rate (62.5 ms).
constexpr int64_t kSampleUs = int64_t(kFramePeriodMs) * 1000 / kSamplesPerFrame;

}  // namespace

SeriesStore::SeriesStore(SampleCount& count) : count_(count) {
  for (int p = 0; p < kSeriesCount; ++p)
    series_[p].setLossObserver([this, p](size_t first) {
      // The observer is looked up at the time of the call, so it can be set or replaced after
      // construction. The captured this ties the series to this one store object.
      if (lossObserver_) lossObserver_(p, first);
    });
}

void SeriesStore::AppendSample(const SampleValues& values, int32_t labelMsOfDay) {
  if (appendHolds_ > 0) {
    held_.push_back(HeldSample{values, labelMsOfDay, wallNow()});
    ++heldSamples_;
    return;
  }
  // The clock matters only to a sample that opens a segment, so it is not read otherwise.
  Append(values, labelMsOfDay, segmentOpen_ ? std::nullopt : wallNow());
}

std::optional<int64_t> SeriesStore::wallNow() const {
  if (!liveClock_) return std::nullopt;
  return liveClock_->wallMs();
}

void SeriesStore::Append(const SampleValues& values, int32_t labelMsOfDay,
                         std::optional<int64_t> wallMs) {
  if (!segmentOpen_) {
    std::optional<LocalInstant> start;
    // The offset comes from comparing the UTC reading with the local time of day in the label.
    if (wallMs) start = LocalInstant{*wallMs, OffsetOfLocalReading(*wallMs, labelMsOfDay)};
    BeginSegment(start, liveClock_ ? liveZone_ : std::string());
  }
  series_[PosSeries16].append(values[PosSeries16], LabelKind::TimeOfDay, labelMsOfDay);
  for (int p = 1; p < kSeriesCount; ++p) series_[p].append(values[p]);
  ++dataRevision_;
}

void SeriesStore::FollowNewest(int32_t n) {
  if (appendHolds_ > 0) {
    held_.push_back(HeldFollow{n});
  } else if (follow_) {
    follow_(n);
  }
}

void SeriesStore::NoteGap(const FrameGap& gap) {
  if (appendHolds_ > 0) {
    held_.push_back(gap);
    return;
  }
  KeepGap(gap);
}

void SeriesStore::ReleaseAppends() {
  // Only the release that brings the count to zero goes on; inner releases of nested holds just
  // count down.
  if (appendHolds_ == 0 || --appendHolds_ > 0) return;
  // The queue is moved out first, so a follower that calls back into the store while it is
  // replayed cannot disturb the loop.
  std::vector<HeldCall> held = std::move(held_);
  held_.clear();
  heldSamples_ = 0;
  for (const HeldCall& call : held) {
    if (const auto* s = std::get_if<HeldSample>(&call))
      Append(s->values, s->labelMsOfDay, s->wallMs);
    else if (const auto* gap = std::get_if<FrameGap>(&call))
      KeepGap(*gap);
    else if (follow_)
      follow_(std::get<HeldFollow>(call).n);
  }
}

void SeriesStore::setSampleCount(int32_t n) {
  // The held samples were numbered after the points stored; they follow the count set instead.
  const int32_t shift = n - (count_.GlobalDataLen - heldSamples_);
  for (HeldCall& call : held_) {
    if (auto* gap = std::get_if<FrameGap>(&call)) gap->sample += shift;
    if (auto* follow = std::get_if<HeldFollow>(&call)) follow->n += shift;
  }
  count_.GlobalDataLen = n + heldSamples_;
}

void SeriesStore::KeepGap(const FrameGap& gap) {
  // The sequence number counts lost frames modulo 256; the labels of the frames on either side
  // tell a longer silence (a reconnection), across midnight too, as far as half a day.
  int64_t lostMs = int64_t(gap.framesLost()) * kFramePeriodMs;
  // The index is clamped because a gap at sample 0 would otherwise wrap to a huge unsigned value;
  // the next test discards the label read for it.
  const int32_t before = series_[PosSeries16].label(size_t(std::max<int64_t>(gap.sample - 1, 0)));
  if (gap.sample > 0 && before != ChartSeries::kNoLabel) {
    // Adding a day before the second modulo keeps the result in 0 to kDayMs - 1. From 86,399,000
    // before midnight to 4,000 after it gives 5,000 ms.
    int64_t between = ((int64_t(gap.labelMsOfDay) - before) % kDayMs + kDayMs) % kDayMs;
    if (between > kDayMs / 2) between -= kDayMs;  // a label behind the one before tells nothing
    // One frame period between neighbouring labels is normal, so only the rest is lost time. The
    // larger figure wins, and a negative one therefore leaves the frame count's result standing.
    lostMs = std::max(lostMs, between - kFramePeriodMs);
  }
  gaps_.push_back({gap.sample, GapWords(lostMs), lostMs});
}

void SeriesStore::NoteSilence(const LocalInstant& at, int64_t silentMs) {
  // The gap goes in before BeginSegment, while segments_.back() is still the segment that the
  // silence interrupts.
  const int64_t next = int64_t(series_[PosSeries16].count());
  // Before the recording's first sample there is nothing to be apart from.
  if (segmentOpen_ && segments_.back().firstSample < next)
    gaps_.push_back({next, GapWords(silentMs), silentMs});
  // The silence's end lies in the zone the recording was made in.
  BeginSegment(at, segments_.empty() ? std::string() : segments_.back().zone);
}

void SeriesStore::BeginSegment(std::optional<LocalInstant> start, std::string zone) {
  const int64_t next = int64_t(series_[PosSeries16].count());
  // A segment that received no samples is replaced, not kept. This keeps firstSample strictly
  // increasing as segments are opened here, as the binary search in segmentOf expects.
  if (!segments_.empty() && segments_.back().firstSample >= next) segments_.pop_back();
  segments_.push_back({next, start, std::move(zone)});
  segmentOpen_ = true;
}

void SeriesStore::setSegments(std::vector<RecordingSegment> segments) {
  segments_ = std::move(segments);
  segmentOpen_ = false;
}

std::optional<size_t> SeriesStore::segmentOf(int64_t i) const {
  // Finds the first segment starting after i and steps back one. With segments starting at 0 and
  // 100, sample 99 is in segment 0 and sample 100 in segment 1.
  const auto after =
      std::upper_bound(segments_.begin(), segments_.end(), i,
                       [](int64_t at, const RecordingSegment& s) { return at < s.firstSample; });
  if (after == segments_.begin()) return std::nullopt;
  return size_t(after - segments_.begin() - 1);
}

LocalInstant SampleTime::instant() const {
  // Integer division truncates toward zero, so negative times are rounded down by hand: -1500 us
  // becomes -2 ms, not -1.
  const int64_t ms = utcUs >= 0 ? utcUs / 1000 : -((-utcUs + 999) / 1000);
  return {ms, utcOffsetS};
}

SampleTime SeriesStore::sampleTime(int64_t i) const {
  // An index before the first segment is clamped to that segment, and the negative distance below
  // then counts back from its start.
  const std::optional<size_t> k =
      segments_.empty() ? std::nullopt
                        : segmentOf(std::max<int64_t>(i, segments_.front().firstSample));
  const RecordingSegment segment = k ? segments_[*k] : RecordingSegment{};
  const ChartSeries& s16 = series_[PosSeries16];
  const bool labelled = s16.labelKind() == LabelKind::TimeOfDay;
  SampleTime t;
  if (segment.start) {
    t.utcUs = segment.start->utcMs * 1000;
    t.utcOffsetS = segment.start->utcOffsetS;
    t.dated = true;
  } else if (const int32_t first = s16.label(size_t(std::max<int64_t>(segment.firstSample, 0)));
             labelled && first != ChartSeries::kNoLabel) {
    t.utcUs = int64_t(first) * 1000;
  }
  const auto byGapSample = [](const ChartGap& g, int64_t at) { return g.sample < at; };
  // Takes the gaps from firstSample + 1 to i inclusive. One at the segment's first sample is left
  // out because the segment's start already lies after that silence.
  const auto from =
      std::lower_bound(gaps_.begin(), gaps_.end(), segment.firstSample + 1, byGapSample);
  const auto to =
      i < segment.firstSample ? from : std::lower_bound(from, gaps_.end(), i + 1, byGapSample);
  // The running sums are rebuilt when their size no longer matches the gaps. Appending a gap is
  // noticed this way, but replacing gaps with the same number is not, so such a change must clear
  // lostBefore_, as setGaps does.
  if (lostBefore_.size() != gaps_.size() + 1) {
    lostBefore_.assign(1, 0);
    for (const ChartGap& g : gaps_) lostBefore_.push_back(lostBefore_.back() + g.lostMs);
  }
  const int64_t lostMs =
      lostBefore_[size_t(to - gaps_.begin())] - lostBefore_[size_t(from - gaps_.begin())];
  // At 62.5 ms a sample, the 16th sample after the segment's first lies 1 s later, plus the lost
  // time.
  t.utcUs += (i - segment.firstSample) * kSampleUs + lostMs * 1000;
  const int32_t label = i >= 0 ? s16.label(size_t(i)) : ChartSeries::kNoLabel;
  if (!t.dated) return t;
  // The zone's rules come first, then the sample's own label; if neither gives an offset, the
  // segment's start offset stays.
  if (const std::optional<int32_t> offset = ZoneOffsetAt(segment.zone, t.instant().utcMs))
    t.utcOffsetS = *offset;
  else if (labelled && label != ChartSeries::kNoLabel)
    t.utcOffsetS = OffsetOfLocalReading(t.instant().utcMs, label);
  return t;
}

std::optional<LocalInstant> SeriesStore::timeAt(int64_t i) const {
  // Unlike sampleTime, this does not clamp to the first segment, so a sample ahead of it has no
  // date.
  const std::optional<size_t> k = segmentOf(i);
  if (!k || !segments_[*k].start || i < 0) return std::nullopt;
  return sampleTime(i).instant();
}

std::string SeriesStore::clockText(int64_t i) const {
  const SampleTime t = sampleTime(i);
  if (t.dated) return FormatTimeOfDay(t.msOfDay());
  return i >= 0 ? series_[PosSeries16].labelText(size_t(i)) : std::string();
}

int64_t SeriesStore::sampleAtOrAfter(int64_t utcMs) const {
  int64_t lo = 0, hi = int64_t(series_[PosSeries16].count());
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    const std::optional<LocalInstant> t = timeAt(mid);
    // An undated sample counts as not before utcMs, so the search moves toward lower indices
    // there.
    if (t && t->utcMs < utcMs)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void SeriesStore::ClearAllSeries() {
  for (ChartSeries& s : series_) s.clear();
  gaps_.clear();
  lostBefore_.clear();
  segments_.clear();
  segmentOpen_ = false;
  // Without marks the call is skipped, which leaves marksRevision_ unchanged.
  if (!marks_.empty()) setMarks({});
  ++dataRevision_;
  ++editRevision_;
}

size_t SeriesStore::addMark(ChartMark mark) {
  // upper_bound places a new mark behind those already at its sample.
  const auto at =
      std::upper_bound(marks_.begin(), marks_.end(), mark.sample,
                       [](int64_t sample, const ChartMark& m) { return sample < m.sample; });
  const size_t index = size_t(at - marks_.begin());
  marks_.insert(at, std::move(mark));
  ++marksRevision_;
  return index;
}

bool SeriesStore::setMarkText(size_t index, std::string text) {
  if (index >= marks_.size()) return false;
  marks_[index].text = std::move(text);
  ++marksRevision_;
  return true;
}

bool SeriesStore::removeMark(size_t index) {
  if (index >= marks_.size()) return false;
  marks_.erase(marks_.begin() + std::ptrdiff_t(index));
  ++marksRevision_;
  return true;
}

void SeriesStore::setMarks(std::vector<ChartMark> marks) {
  // The sort is stable so that marks at the same sample keep the order they came in.
  std::stable_sort(marks.begin(), marks.end(),
                   [](const ChartMark& a, const ChartMark& b) { return a.sample < b.sample; });
  marks_ = std::move(marks);
  ++marksRevision_;
}

SeriesStyle DefaultSeriesStyle(int position) {
  const SeriesDef& def = kSeriesTable[position];
  return {def.title, def.r, def.g, def.b, def.lineWidth};
}

std::array<SeriesStyle, kSeriesCount> SeriesStore::DefaultStyles() {
  std::array<SeriesStyle, kSeriesCount> styles;
  for (int p = 0; p < kSeriesCount; ++p) styles[p] = DefaultSeriesStyle(p);
  return styles;
}

void SeriesStore::setStyle(int position, SeriesStyle style) {
  styles_[position] = std::move(style);
  ++dataRevision_;
  ++editRevision_;
}

SeriesDef SeriesStore::seriesDef(int position) const {
  SeriesDef def = kSeriesTable[position];
  const SeriesStyle& s = styles_[position];
  def.title = s.title.c_str();
  def.r = s.r;
  def.g = s.g;
  def.b = s.b;
  def.lineWidth = s.lineWidth;
  return def;
}

std::optional<double> YValueAt(const SeriesStore& store, int position, int64_t i) {
  // A negative index must be caught before the cast, which would turn it into a huge unsigned one.
  if (i < 0) return std::nullopt;
  return store.series(position).yAt(size_t(i));
}

std::string OutOfRangeText(int64_t i, size_t count) {
  return "Point index " + std::to_string(i) + " out of range (" + std::to_string(count) +
         " points)";
}

}  // namespace kalven6
