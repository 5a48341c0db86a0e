// Fitting a stacked pane's left axis to the window over a week of samples (16 samples/s): the
// fit reads the decimation, so a window of a week should cost about what a minute does. One series
// (the movement pane's) holds the week, to keep the bench's memory small.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/chart.h"
#include "chart/stacked_panes.h"

namespace kalven6 {
namespace {

constexpr int64_t kRate = 16;
constexpr int64_t kWeekSamples = 7LL * 24 * 3600 * kRate;  // 9,676,800
constexpr int kMovement = 3;

Chart& WeekChart() {
  static SampleCount count;
  static Chart* chart = [] {
    auto* c = new Chart(count);
    ChartSeries& s = c->store().editSeries(PosSeries15);
    for (int64_t k = 0; k < kWeekSamples; ++k)
      s.append(32768.0 + 20000.0 * std::sin(double(k) * 0.0007) + double((k * 7919) % 97));
    return c;
  }();
  return *chart;
}

// Argument: the window's length in seconds, ending at the newest sample.
void BM_FitPane(benchmark::State& st) {
  Chart& chart = WeekChart();
  const double window = double(st.range(0) * kRate);
  const double end = double(kWeekSamples) - 1;
  // Slide the window a little each time so no two fits read the same blocks.
  double shift = 0;
  for (auto _ : st) {
    chart.view().setBottom({end - window - shift, end - shift});
    benchmark::DoNotOptimize(StackedPane(chart, kMovement));
    shift = shift > 1000 ? 0 : shift + 17;
  }
}
BENCHMARK(BM_FitPane)
    ->Arg(60)
    ->Arg(3600)
    ->Arg(24 * 3600)
    ->Arg(7 * 24 * 3600 - 100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
