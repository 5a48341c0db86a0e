// Where processed samples go: one value per series (list order) and the Series16 time label, and
// the breaks in the frame sequence between them. The chart store implements it; so do the replay
// tool's CSV writer and the tests' recorder.
#pragma once

#include <array>
#include <cstdint>

#include "base/frame_gap.h"
#include "base/local_instant.h"
#include "base/series_table.h"

namespace kalven6 {

using SampleValues = std::array<double, kSeriesCount>;

class SeriesSink {
 public:
  virtual ~SeriesSink() = default;
  // One sample: values[p] goes to the series at list position p; labelMsOfDay labels Series16.
  virtual void AppendSample(const SampleValues& values, int32_t labelMsOfDay) = 0;
  // Keep-in-view rule, called once per sample with the sample count before the current frame.
  virtual void FollowNewest(int32_t /*n*/) {}
  // Frames were lost before the frame whose samples come next, from `gap.sample` on; called
  // before them.
  virtual void NoteGap(const FrameGap& /*gap*/) {}
  // A replayed recording's own times say the samples that come next arrived at `at`, `silentMs`
  // after the stream's rate would put them (the module was silent, or the night's next capture
  // begins; 0 for the first samples of a recording); called before them. A sink that tells
  // sample times goes on from `at`.
  virtual void NoteSilence(const LocalInstant& /*at*/, int64_t /*silentMs*/) {}
};

}  // namespace kalven6
