// Each re-filtering command over a day of points (16 samples/s for 24 h) on every series, in one
// go and in the window's slices.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/chart.h"
#include "chart/refilter.h"
#include "day_chart.h"

namespace kalven6 {
namespace {

// range(0): the command; range(1): points per slice (0: one go).
void BM_RefilterDay(benchmark::State& st) {
  const auto command = RefilterCommand(st.range(0));
  const size_t slice = size_t(st.range(1));
  SampleCount count;
  Chart chart(count);
  FillDay(chart);
  FilterBank bank;
  for (auto _ : st) {
    st.PauseTiming();
    // The commands that do not empty their target first would grow it run after run.
    chart.store().editSeries(PosSeries9).clear();
    chart.store().editSeries(PosSeries12).clear();
    if (command == RefilterCommand::RemLowPass) {
      for (int p : {int(PosSeries13), int(PosSeries1)})
        for (int64_t k = 0; k < kDaySamples; ++k) chart.store().editSeries(p).append(0);
    }
    st.ResumeTiming();
    RefilterRun run(chart.store(), bank, command);
    while (!run.Step(slice == 0 ? run.total() : slice)) {
    }
    benchmark::DoNotOptimize(run.processed());
  }
  st.SetItemsProcessed(st.iterations() * (kDaySamples - 1));
}
BENCHMARK(BM_RefilterDay)
    ->ArgNames({"command", "slice"})
    ->Args({int(RefilterCommand::RemLowPass), 0})
    ->Args({int(RefilterCommand::HiPassS10), 0})
    ->Args({int(RefilterCommand::LinS14), 0})
    ->Args({int(RefilterCommand::RemLowPass), 65536})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
