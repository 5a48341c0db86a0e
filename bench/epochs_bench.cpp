// The night's epoch table over a week of samples (16 samples/s, 9.7 M per series): built whole
// (opening a chart, the tools, the report), and kept up to date live, where each new sample must
// cost next to nothing. Only the five series the table reads hold the week, filled as a day of
// points is (day_chart.h), to keep the bench's memory small.
#include <benchmark/benchmark.h>

#include "chart/store_epochs.h"
#include "day_chart.h"

namespace kalven6 {
namespace {

constexpr int64_t kWeekSamples = 7 * kDaySamples;  // 9,676,800
constexpr int kEpochSeries[] = {PosSeries15, PosSeries12, PosSeries6, PosSeries7, PosSeries8};

Chart& WeekChart() {
  static SampleCount count;
  static Chart* chart = [] {
    auto* c = new Chart(count);
    c->store().BeginSegment(std::nullopt);
    for (int p : kEpochSeries) {
      ChartSeries& s = c->store().editSeries(p);
      for (int64_t k = 0; k < kWeekSamples; ++k) s.append(DayValue(p, k));
    }
    return c;
  }();
  return *chart;
}

void BM_EpochsOfWeek(benchmark::State& st) {
  const SeriesStore& store = WeekChart().store();
  for (auto _ : st) benchmark::DoNotOptimize(EpochsOf(store).epochs().size());
  st.SetItemsProcessed(st.iterations() * kWeekSamples);
}
BENCHMARK(BM_EpochsOfWeek)->Unit(benchmark::kMillisecond)->Iterations(3);

// One live sample appended to the week, with (Update) or without (Append) the table brought up
// to date: the difference is the table's cost per sample.
void LiveSample(benchmark::State& st, bool update) {
  SeriesStore& store = WeekChart().store();
  StoreEpochs epochs(store);
  SampleValues v{};
  int64_t k = kWeekSamples;
  for (auto _ : st) {
    for (int p = 0; p < kSeriesCount; ++p) v[p] = DayValue(p, k);
    store.AppendSample(v, int32_t(k * 62 % 86'400'000));
    ++k;
    if (update) benchmark::DoNotOptimize(epochs.Update());
  }
  st.counters["epochs"] = double(epochs.epochs().epochs().size());
}
void BM_LiveAppend(benchmark::State& st) {
  LiveSample(st, false);
}
void BM_LiveAppendAndUpdate(benchmark::State& st) {
  LiveSample(st, true);
}
BENCHMARK(BM_LiveAppend)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LiveAppendAndUpdate)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
