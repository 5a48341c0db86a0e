// The chart's night in epochs: feeds NightEpochs from the store's Series15 (movement), Series12
// (REM indicator) and Series6-8 (low-passed acceleration), giving each sample its slot from the
// recording's segments and the time lost in gaps and telling it which samples were settling
// (chart/settling_ranges.h), and keeps the table in step with the store: appended samples are
// added one by one (O(1) each), any other change builds it again. Its size follows the samples
// and at most kMaxRecordingSpanMs of time without samples.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/series_store.h"
#include "signal/night_epochs.h"

namespace kalven6 {

// The whole table of `store` at once (the tools, the report).
NightEpochs EpochsOf(const SeriesStore& store, InactivitySettings settings = {});

// The date and time epoch `epoch` starts: the recording's first sample's time plus 30 s per
// epoch, shown with the UTC offset of the epoch's first sample (of the first sample's when it has
// none); none when the recording's date is unknown.
std::optional<LocalInstant> EpochStartTime(const SeriesStore& store, const Epoch& epoch);

// The date and time `ms` after the recording's first slot, as the night's figures count their
// times (signal/night_scoring.h): the start of the epoch of `epochs` holding it plus the rest,
// with that epoch's offset (the last epoch's beyond the table); none when the recording's date is
// unknown or the table empty.
std::optional<LocalInstant> NightTimeAt(const SeriesStore& store, const NightEpochs& epochs,
                                        int64_t ms);

// Samples the table covers: the longest of the series it reads.
int64_t EpochSampleRange(const SeriesStore& store);

class StoreEpochs {
 public:
  explicit StoreEpochs(const SeriesStore& store, InactivitySettings settings = {});

  // Brings the table up to the store: only the new samples when the store saw nothing but appends
  // since the last update, all again otherwise. True when the table changed.
  bool Update();
  // New settings build the table again.
  void setSettings(InactivitySettings settings);

  const NightEpochs& epochs() const { return epochs_; }
  // Slot of sample i (its place in 62.5-ms steps from the first sample, gaps counted).
  int64_t slotOf(int64_t sample) const;
  // The first sample at or after `slot` (the sample count when none is).
  int64_t sampleAtSlot(int64_t slot) const;

 private:
  // From sample `sample` on, slots follow one per sample from `slot` up to the next jump.
  struct Jump {
    int64_t sample = 0;
    int64_t slot = 0;
  };

  void Rebuild();
  void Feed(int64_t end);
  int64_t NextSlot(int64_t i);
  // The store's segments and gaps still give the samples fed so far the slots they were given.
  bool SlotsHold() const;

  const SeriesStore& store_;
  NightEpochs epochs_;
  uint64_t editRevision_ = 0;
  int64_t fed_ = 0;  // samples added
  std::vector<Jump> jumps_;
  // Where the slots stand after the samples fed: segments and gaps taken into account, the slot
  // of the newest sample, the start and slot of the first segment with a known start, the lost
  // time since the current segment began and the slot that segment began at.
  std::vector<RecordingSegment> segmentsUsed_;
  size_t gapsUsed_ = 0;
  ChartGap lastGapUsed_;
  int64_t lastSlot_ = -1;
  std::optional<int64_t> anchorUtcMs_;
  int64_t anchorSlot_ = 0;
  int64_t segmentFirst_ = 0;
  int64_t segmentSlot_ = 0;
  int64_t segmentLostMs_ = 0;
  // Slots without samples the table may still hold: a whole recording's span at most, whatever
  // the store's gaps and dates say.
  int64_t emptySlotsLeft_ = 0;
};

}  // namespace kalven6
