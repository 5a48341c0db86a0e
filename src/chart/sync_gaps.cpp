#include "chart/sync_gaps.h"

#include <tuple>

#include "signal/sample_frame.h"

namespace kalven6 {

namespace {

constexpr std::string_view kSyncError = "SyncError ";
constexpr int64_t kSamplesPerFrame = std::tuple_size_v<decltype(SampleFrame::samples)>;

}  // namespace

void NoteStatusLine(Chart& chart, std::string_view line) {
  if (!line.starts_with(kSyncError)) return;
  const int64_t count = int64_t(chart.series(PosSeries16).count());
  chart.gaps.push_back(
      {count >= kSamplesPerFrame ? count - kSamplesPerFrame : 0, std::string(line)});
}

}  // namespace kalven6
