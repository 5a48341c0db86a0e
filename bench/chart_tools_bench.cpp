// The chart's operator tools over a day of points (16 samples/s for 24 h): "Fit to view" over
// windows from a minute to the whole day (the decimation keeps its cost flat), and undo and redo
// of a re-filter command and of the simulator, with the memory each step keeps.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/chart.h"
#include "chart/interaction.h"
#include "chart/refilter.h"
#include "day_chart.h"
#include "simulator/simulator.h"

namespace kalven6 {
namespace {

void FillDayCounted(Chart& chart) {
  FillDay(chart);
  chart.store().setSampleCount(int32_t(kDaySamples));
}

// range(0): window length in samples, ending at the newest point.
void BM_FitToView(benchmark::State& st) {
  SampleCount count;
  Chart chart(count);
  FillDayCounted(chart);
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
  FillDayCounted(chart);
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
