// The chart's operator tools over a day of points (16 samples/s for 24 h): "Fit to view" over
// windows from a minute to the whole day (the decimation keeps its cost flat), and undo and redo
// of a re-filter command and of the simulator, with the memory each step keeps.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/chart.h"
#include "chart/interaction.h"
#include "chart/refilter.h"
#include "simulator/simulator.h"

namespace kalven6 {
namespace {

constexpr int64_t kDaySamples = 24LL * 3600 * 16;  // 1,382,400

void FillDay(Chart& chart) {
  SampleValues v;
  for (int64_t k = 0; k < kDaySamples; ++k) {
    for (int p = 0; p < kSeriesCount; ++p)
      v[p] = 32768.0 + 20000.0 * std::sin(double(k) * 0.001 * (p + 1));
    chart.store().AppendSample(v, int32_t(k * 62));
  }
  chart.store().setSampleCount(int32_t(kDaySamples));
}

// range(0): window length in samples, ending at the newest point.
void BM_FitToView(benchmark::State& st) {
  SampleCount count;
  Chart chart(count);
  FillDay(chart);
  const double window = double(st.range(0));
  for (auto _ : st) {
    chart.view().setBottom({double(kDaySamples) - window, double(kDaySamples)});
    benchmark::DoNotOptimize(FitLeftToView(chart));
    chart.view().clearZoomHistory();
  }
}
BENCHMARK(BM_FitToView)
    ->ArgName("window")
    ->Arg(16 * 60)
    ->Arg(16 * 3600)
    ->Arg(kDaySamples)
    ->Unit(benchmark::kMicrosecond);

// range(0): 0 "S10 (from S16)" (rewrites a whole series), 1 "Симуляция" (appends only).
void BM_UndoRedoDay(benchmark::State& st) {
  SampleCount count;
  Chart chart(count);
  FillDay(chart);
  FilterBank bank;
  chart.history().record("step", [&] {
    if (st.range(0) == 0)
      Refilter(chart.store(), bank, RefilterCommand::HiPassS10);
    else
      Simulate(chart.store(), ClockSeededDraw(1));
  });
  for (auto _ : st) {
    chart.history().undo();
    chart.history().redo();
  }
  st.counters["kept_bytes"] = double(chart.history().bytesHeld());
}
BENCHMARK(BM_UndoRedoDay)
    ->ArgName("command")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
