#include "chart/series_store.h"

#include "base/frame_gap.h"

namespace kalven6 {

SeriesStore::SeriesStore(SampleCount& count) : count_(count) {
  for (int p = 0; p < kSeriesCount; ++p)
    series_[p].setLossObserver([this, p](size_t first) {
      if (lossObserver_) lossObserver_(p, first);
    });
}

void SeriesStore::AppendSample(const SampleValues& values, int32_t labelMsOfDay) {
  series_[PosSeries16].append(values[PosSeries16], LabelKind::TimeOfDay, labelMsOfDay);
  for (int p = 1; p < kSeriesCount; ++p) series_[p].append(values[p]);
  ++dataRevision_;
}

void SeriesStore::FollowNewest(int32_t n) {
  if (follow_) follow_(n);
}

void SeriesStore::NoteGap(const FrameGap& gap) {
  gaps_.push_back({gap.sample, FrameGapLine(gap)});
}

void SeriesStore::ClearAllSeries() {
  for (ChartSeries& s : series_) s.clear();
  gaps_.clear();
  ++dataRevision_;
  ++editRevision_;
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
  if (i < 0) return std::nullopt;
  return store.series(position).yAt(size_t(i));
}

std::string OutOfRangeText(int64_t i, size_t count) {
  return "Point index " + std::to_string(i) + " out of range (" + std::to_string(count) +
         " points)";
}

}  // namespace kalven6
