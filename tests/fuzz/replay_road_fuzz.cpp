// The receive road as a replay runs it: a capture file read as a stream, one whole packet per
// event into the framer, the sample pipeline and the chart store, which keeps the sequence gaps.
#include <sstream>
#include <string>

#include "base/stream_rate.h"
#include "chart/chart.h"
#include "fuzz/fuzz_checks.h"
#include "signal/capture_replay.h"

using namespace kalven6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream capture(std::string(reinterpret_cast<const char*>(data), size));
  SampleCount count;
  Chart chart(count);
  CaptureReplay replay(chart.store(), [](const std::string&) {});
  fuzz::Require(!replay.Run(capture), "a capture in memory reads to its end");
  const ReplayCounts& counts = replay.counts();
  fuzz::Require(counts.bytes == size, "the whole capture is read");
  fuzz::Require(chart.store().series(0).count() == size_t(counts.samples),
                "the chart holds every sample");
  fuzz::RequireWholeSamples(chart);
  int64_t previous = 0;
  for (const ChartGap& gap : chart.store().gaps()) {
    fuzz::Require(gap.sample >= previous && gap.sample + kSamplesPerFrame <= counts.samples,
                  "each gap lies before a frame the chart holds, in order");
    previous = gap.sample;
  }
  return 0;
}
