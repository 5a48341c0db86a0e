// Reading a chart file's metadata with long lists: 25,000 to 200,000 marks, and 300,000 gaps, as
// `kalven6-chartfile --info` and the window's import parse it before any data block. The time
// grows with the list's length, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "chart/chart.h"
#include "chartfile/chart_file_metadata.h"

namespace kalven6 {
namespace {

// The metadata of a chart of a few samples with `marks` marks and `gaps` gaps.
std::string MetadataWith(int64_t marks, int64_t gaps) {
  SampleCount state;
  Chart chart(state);
  for (int k = 0; k < 4; ++k) chart.store().AppendSample(SampleValues{}, k * 125);
  std::vector<ChartMark> all;
  for (int64_t k = 0; k < marks; ++k) all.push_back({k % 4, "проснулся"});
  chart.store().setMarks(std::move(all));
  std::vector<ChartGap> lost;
  for (int64_t k = 0; k < gaps; ++k) lost.push_back({2, "Gap: 0 frames lost (0.000 s)", 0});
  chart.store().setGaps(std::move(lost));
  return ChartMetadataText(chart.store(), chart.view().snapshot());
}

void Parse(benchmark::State& st, const std::string& text) {
  for (auto _ : st) {
    LoadedChart loaded;
    CaptionMessage error;
    if (!ParseChartMetadata(text, loaded, error)) st.SkipWithError(error.text().c_str());
    benchmark::DoNotOptimize(loaded);
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}

void BM_ParseMarks(benchmark::State& st) {
  Parse(st, MetadataWith(st.range(0), 0));
}
BENCHMARK(BM_ParseMarks)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond);

void BM_ParseGaps(benchmark::State& st) {
  Parse(st, MetadataWith(0, st.range(0)));
}
BENCHMARK(BM_ParseGaps)->Arg(300'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
