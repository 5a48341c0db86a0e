/*
 * Gives each of the store's samples a slot, its place in time, and passes it with its values to
 * NightEpochs. Update feeds just the samples past fed_, or has Rebuild reset the state and feed
 * everything when the slots already given may no longer hold. Feed must call NextSlot once per
 * sample in rising order, because NextSlot uses up gaps and segments as it goes. The jumps
 * recorded on the way let slotOf and sampleAtSlot convert afterwards.
 */
#include "chart/store_epochs.h"

#include <algorithm>
#include <array>

#include "base/stream_rate.h"
#include "chart/recording_span.h"
#include "chart/settling_ranges.h"

namespace kalven6 {

namespace {

constexpr std::array<int, 5> kEpochSeries = {PosSeries15, PosSeries12, PosSeries6, PosSeries7,
                                             PosSeries8};
// Multiplied before dividing, since a single slot of 62.5 ms is not a whole number.
constexpr int64_t kEpochMs = kEpochSlots * kFramePeriodMs / kSamplesPerFrame;
constexpr int64_t kFarMs = int64_t{1} << 50;  // beyond any date, far from overflowing as slots

// Milliseconds as slots of 62.5 ms, rounded to the nearest (halves up).
int64_t SlotsOfMs(int64_t ms) {
  const int64_t scaled = ms * kSamplesPerFrame + kFramePeriodMs / 2;
  const int64_t slots = scaled / kFramePeriodMs;
  // Division truncates toward zero, so a negative remainder takes one off to round down: -100 ms
  // scales to -138, divides to -1 and becomes -2 slots.
  return slots - (scaled % kFramePeriodMs < 0 ? 1 : 0);
}

}  // namespace

int64_t EpochSampleRange(const SeriesStore& store) {
  size_t n = 0;
  for (int p : kEpochSeries) n = std::max(n, store.series(p).count());
  return int64_t(n);
}

NightEpochs EpochsOf(const SeriesStore& store, InactivitySettings settings) {
  return StoreEpochs(store, settings).epochs();
}

std::optional<LocalInstant> EpochStartTime(const SeriesStore& store, const Epoch& epoch) {
  std::optional<LocalInstant> at = store.timeAt(0);
  if (!at) return std::nullopt;
  if (epoch.firstSample >= 0)
    if (const std::optional<LocalInstant> first = store.timeAt(epoch.firstSample))
      at->utcOffsetS = first->utcOffsetS;
  at->utcMs += epoch.index * kEpochMs;
  return at;
}

std::optional<LocalInstant> NightTimeAt(const SeriesStore& store, const NightEpochs& epochs,
                                        int64_t ms) {
  const std::vector<Epoch>& all = epochs.epochs();
  if (all.empty()) return std::nullopt;
  const size_t e = std::min(size_t(std::max<int64_t>(ms, 0) / kEpochMs), all.size() - 1);
  std::optional<LocalInstant> at = EpochStartTime(store, all[e]);
  if (at) at->utcMs += ms - int64_t(e) * kEpochMs;
  return at;
}

StoreEpochs::StoreEpochs(const SeriesStore& store, InactivitySettings settings)
    : store_(store), epochs_(settings) {
  Rebuild();
}

void StoreEpochs::setSettings(InactivitySettings settings) {
  if (settings == epochs_.settings()) return;
  epochs_ = NightEpochs(settings);
  Rebuild();
}

bool StoreEpochs::Update() {
  const int64_t count = EpochSampleRange(store_);
  // Tested before the counts are compared, because an edit or a changed segment can move slots
  // while the number of samples stays the same.
  if (store_.editRevision() != editRevision_ || count < fed_ || !SlotsHold()) {
    Rebuild();
    return true;
  }
  if (count == fed_) return false;
  Feed(count);
  return true;
}

bool StoreEpochs::SlotsHold() const {
  const std::vector<RecordingSegment>& segments = store_.segments();
  const std::vector<ChartGap>& gaps = store_.gaps();
  const size_t segmentCount = segmentsUsed_.size();
  // Segments not used yet may begin at fed_ or later; one beginning earlier would move samples
  // already in the table. New gaps are held to the same rule below.
  if (segments.size() < segmentCount ||
      !std::equal(segmentsUsed_.begin(), segmentsUsed_.end(), segments.begin()) ||
      (segments.size() > segmentCount && segments[segmentCount].firstSample < fed_))
    return false;
  if (gaps.size() < gapsUsed_ || (gapsUsed_ > 0 && gaps[gapsUsed_ - 1] != lastGapUsed_) ||
      (gaps.size() > gapsUsed_ && gaps[gapsUsed_].sample < fed_))
    return false;
  return true;
}

void StoreEpochs::Rebuild() {
  epochs_.Clear();
  editRevision_ = store_.editRevision();
  fed_ = 0;
  jumps_.clear();
  segmentsUsed_.clear();
  gapsUsed_ = 0;
  lastGapUsed_ = {};
  // One before slot 0, so that the first sample takes slot 0 and uses none of the empty slots.
  lastSlot_ = -1;
  anchorUtcMs_.reset();
  anchorSlot_ = 0;
  segmentFirst_ = 0;
  segmentSlot_ = 0;
  segmentLostMs_ = 0;
  emptySlotsLeft_ = SlotsOfMs(kMaxRecordingSpanMs);
  Feed(EpochSampleRange(store_));
}

// Within a segment a sample is one slot after the one before, plus the slots lost in gaps (their
// time summed before rounding, so the slots keep to the samples' times). A segment with a known
// start begins at that time from the first dated one (never before the slot after the previous
// sample); one with its date unknown, or dated too far ahead, simply goes on.
int64_t StoreEpochs::NextSlot(int64_t i) {
  const std::vector<ChartGap>& gaps = store_.gaps();
  int64_t lostMs = 0;
  while (gapsUsed_ < gaps.size() && gaps[gapsUsed_].sample <= i) {
    lostMs += std::clamp<int64_t>(gaps[gapsUsed_].lostMs, 0, kMaxRecordingSpanMs);
    lastGapUsed_ = gaps[gapsUsed_++];
  }
  // A gap at the first sample is used up but shifts nothing, as there is no earlier sample to be
  // apart from.
  if (i == 0) lostMs = 0;
  const std::vector<RecordingSegment>& segments = store_.segments();
  const RecordingSegment* begun = nullptr;
  while (segmentsUsed_.size() < segments.size() &&
         segments[segmentsUsed_.size()].firstSample <= i) {
    // When several segments begin by sample i, the last one decides.
    begun = &segments[segmentsUsed_.size()];
    segmentsUsed_.push_back(*begun);
  }
  if (!begun) {
    segmentLostMs_ += lostMs;
    // Three gaps of 100 ms add up to 300 ms and 5 slots; rounded one by one they would make 6 and
    // drift from the clock.
    return segmentSlot_ + (i - segmentFirst_) + SlotsOfMs(segmentLostMs_);
  }
  int64_t slot = lastSlot_ + 1 + SlotsOfMs(std::min(lostMs, kMaxRecordingSpanMs));
  // A dated start overrides the gap's lost time. With the anchor at slot 0 and a segment starting
  // 60 s after it, the segment begins at slot 960; if the last slot was 399, slots 400 to 959 stay
  // empty.
  if (begun->start && anchorUtcMs_) {
    const int64_t fromAnchorMs = begun->start->utcMs - *anchorUtcMs_;
    const int64_t dated = anchorSlot_ + SlotsOfMs(std::clamp(fromAnchorMs, -kFarMs, kFarMs));
    if (dated - lastSlot_ <= SlotsOfMs(kMaxRecordingSpanMs)) slot = std::max(lastSlot_ + 1, dated);
  } else if (begun->start) {
    anchorUtcMs_ = begun->start->utcMs;
    anchorSlot_ = slot;
  }
  segmentFirst_ = i;
  segmentSlot_ = slot;
  // The time lost before this segment is already part of its first slot, so the sum starts again.
  segmentLostMs_ = 0;
  return slot;
}

void StoreEpochs::Feed(int64_t end) {
  const ChartSeries& movement = store_.series(PosSeries15);
  const ChartSeries& rem = store_.series(PosSeries12);
  const ChartSeries& x = store_.series(PosSeries6);
  const ChartSeries& y = store_.series(PosSeries7);
  const ChartSeries& z = store_.series(PosSeries8);
  const size_t movementCount = movement.count(), remCount = rem.count();
  const size_t accelerationCount = std::min({x.count(), y.count(), z.count()});
  // Both the ranges and the samples rise, so one iterator moving forward is enough to tell whether
  // a sample is settling.
  const std::vector<SampleRange> settling = SettlingRanges(store_, fed_);
  auto settlingRange = settling.begin();
  EpochInput in;
  for (int64_t i = fed_; i < end; ++i) {
    const size_t at = size_t(i);
    while (settlingRange != settling.end() && settlingRange->end <= i) ++settlingRange;
    in.settling = settlingRange != settling.end() && settlingRange->first <= i;
    // Slots without samples cost the table an epoch per 30 s: past a whole recording's worth of
    // them (a store filled live is not checked as a file is), samples simply follow each other.
    const int64_t slot = std::min(NextSlot(i), lastSlot_ + 1 + emptySlotsLeft_);
    // NextSlot returns at least lastSlot_ + 1, so this takes off the slots skipped, or 0, and the
    // budget never goes below zero.
    emptySlotsLeft_ -= slot - lastSlot_ - 1;
    // The first sample always records a jump, so the lookups have a base; after that only a break
    // in the one-per-sample run adds one. Sample and slot both rise along the list, which lets
    // either be searched by bisection.
    if (slot != lastSlot_ + 1 || jumps_.empty()) jumps_.push_back({i, slot});
    lastSlot_ = slot;
    in.slot = slot;
    in.sample = i;
    in.hasMovement = at < movementCount;
    in.moving = in.hasMovement && movement.y(at) != 0.0;
    in.hasRem = at < remCount;
    in.rem = in.hasRem ? rem.y(at) : 0.0;
    in.hasAcceleration = at < accelerationCount;
    if (in.hasAcceleration) {
      in.x = x.y(at) - SeriesOffset;
      in.y = y.y(at) - SeriesOffset;
      in.z = z.y(at) - SeriesOffset;
    }
    epochs_.Add(in);
  }
  fed_ = end;
}

int64_t StoreEpochs::slotOf(int64_t sample) const {
  const auto after = std::upper_bound(jumps_.begin(), jumps_.end(), sample,
                                      [](int64_t at, const Jump& j) { return at < j.sample; });
  if (after == jumps_.begin()) return sample;
  const Jump& j = *(after - 1);
  return j.slot + (sample - j.sample);
}

int64_t StoreEpochs::sampleAtSlot(int64_t slot) const {
  const auto after = std::upper_bound(jumps_.begin(), jumps_.end(), slot,
                                      [](int64_t at, const Jump& j) { return at < j.slot; });
  if (after == jumps_.begin()) return std::min<int64_t>(0, fed_);
  const Jump& j = *(after - 1);
  int64_t sample = j.sample + (slot - j.slot);
  // A slot inside an empty stretch gives the sample after it: with jumps at sample 0, slot 0 and
  // sample 100, slot 180, slot 150 would run on to sample 150 and is held to 100.
  if (after != jumps_.end()) sample = std::min(sample, after->sample);
  return std::min(sample, fed_);
}

}  // namespace kalven6
