/*
 * Turns a status line with the SyncError prefix into a gap one frame before the end of Series16,
 * or at 0 when less is stored.
 */
#include "chart/sync_gaps.h"

#include "base/stream_rate.h"

namespace kalven6 {

namespace {

constexpr std::string_view kSyncError = "SyncError ";

}  // namespace

void NoteStatusLine(Chart& chart, std::string_view line) {
  if (!line.starts_with(kSyncError)) return;
  const int64_t count = int64_t(chart.store().series(PosSeries16).count());
  chart.store().addGap(
      {count >= kSamplesPerFrame ? count - kSamplesPerFrame : 0, std::string(line)});
}

}  // namespace kalven6
