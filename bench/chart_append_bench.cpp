// Appending a day of samples (16 series, 16 samples/s for 24 h) to the chart store, decimation
// upkeep included, and the memory the store holds for it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>

#include "chart/chart.h"

namespace kalven6 {
namespace {

constexpr int64_t kDaySamples = 24LL * 3600 * 16;  // 1,382,400

SampleValues SyntheticSample(int64_t k) {
  SampleValues v;
  for (int p = 0; p < kSeriesCount; ++p)
    v[p] = 32768.0 + 20000.0 * std::sin(double(k) * 0.001 * (p + 1)) + double((k * 7919 + p) % 97);
  return v;
}

// Fresh: the day's memory is touched for the first time (page faults included). Recycled: the
// allocator hands back memory of an earlier day (kept by the allocator settings in main), so
// only the store's own work is measured.
void BM_AppendDay(benchmark::State& st) {
  std::vector<SampleValues> samples(4096);
  for (size_t k = 0; k < samples.size(); ++k) samples[k] = SyntheticSample(int64_t(k));
  double bytesPerSample = 0;
  for (auto _ : st) {
    SampleCount count;
    Chart chart(count);
    for (int64_t k = 0; k < kDaySamples; ++k) {
      chart.store().AppendSample(samples[size_t(k) & 4095], int32_t(k * 62));
      chart.store().FollowNewest(int32_t(k));
    }
    size_t bytes = 0;
    for (int p = 0; p < kSeriesCount; ++p) bytes += chart.store().series(p).bytesReserved();
    bytesPerSample = double(bytes) / double(kDaySamples);
    benchmark::DoNotOptimize(chart.store().series(0).count());
  }
  st.SetItemsProcessed(st.iterations() * kDaySamples);
  st.counters["bytes_per_sample"] = bytesPerSample;
}
BENCHMARK(BM_AppendDay)
    ->Name("AppendDay/FreshMemory")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AppendDay)
    ->Name("AppendDay/RecycledMemory")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace kalven6

int main(int argc, char** argv) {
  // Keep freed chunks in the heap instead of returning them to the system.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
