// The chart's night in epochs: feeds NightEpochs from the store's Series15 (movement), Series12
// (REM indicator) and Series6-8 (low-passed acceleration), giving each sample its slot from the
// recording's segments and the time lost in gaps, and keeps the table in step with the store:
// appended samples are added one by one (O(1) each), any other change builds it again.
#pragma once

#include <cstdint>

#include "chart/series_store.h"
#include "signal/night_epochs.h"

namespace kalven6 {

// The whole table of `store` at once (the tools, the report).
NightEpochs EpochsOf(const SeriesStore& store, InactivitySettings settings = {});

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
  const SeriesStore& store_;
  NightEpochs epochs_;
};

}  // namespace kalven6
