// A day of the chart (1,382,400 samples in each of the 16 series, Series16 with time labels)
// with a mark every ten minutes, saved to and loaded from a chart file, exported as CSV (and read
// back) and BDF+. Each run is one whole
// file on the disk (fsync included). The data mimic a recording: whole raw counts, smooth
// filter outputs with full-precision fractions, a stepped movement series.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "chart/chart.h"
#include "chartfile/chart_bdf.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"

namespace kalven6 {
namespace {

constexpr int64_t kDaySamples = 24LL * 3600 * 16;

struct Day {
  SampleCount state;
  Chart chart{state};
  std::string dir = std::filesystem::temp_directory_path() / "kalven6_chart_file_bench";

  Day() {
    std::filesystem::create_directories(dir);
    uint32_t noise = 1;
    for (int64_t k = 0; k < kDaySamples; ++k) {
      noise = noise * 1664525u + 1013904223u;
      const double t = double(k) / 16.0;
      const double raw = std::floor(30000 + 8000 * std::sin(t * 0.3) + double(noise >> 26));
      SampleValues v;
      for (int p = 0; p < kSeriesCount; ++p)
        v[p] = 32768.0 + 9000.0 * std::sin(t * 0.3 + p) + 0.001 * double(noise >> 20);
      v[PosSeries16] = raw;
      v[PosSeries2] = std::floor(32768 + double(noise >> 24));
      v[PosSeries15] = (k / 4000) % 7 == 0 ? 65535.0 : 0.0;
      chart.store().AppendSample(v, int32_t(k / 2 * 125));
    }
    state.GlobalDataLen = int32_t(kDaySamples);
    // A mark every ten minutes, some with a text that needs quoting.
    for (int64_t k = 0; k < kDaySamples; k += 16 * 600)
      chart.store().addMark({k, k % 3 ? "проснулся, \"вдруг\"" : ""});
  }
  ~Day() { std::filesystem::remove_all(dir); }
};

Day& TheDay() {
  static Day day;
  return day;
}

void BM_SaveDay(benchmark::State& st) {
  Day& day = TheDay();
  for (auto _ : st) {
    const ChartFileResult r =
        ExportChartFile(day.chart.store(), day.chart.view().snapshot(), day.dir + "/day.tee");
    if (!r.ok) st.SkipWithError(r.message.text().c_str());
  }
  st.counters["file_MB"] = double(std::filesystem::file_size(day.dir + "/day.tee")) / 1e6;
  st.counters["raw_MB"] = double(kDaySamples) * kSeriesCount * 8 / 1e6;
}
BENCHMARK(BM_SaveDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadDay(benchmark::State& st) {
  Day& day = TheDay();
  ExportChartFile(day.chart.store(), day.chart.view().snapshot(), day.dir + "/day.tee");
  SampleCount state;
  Chart chart(state);
  for (auto _ : st) {
    const ChartFileResult r = ImportChartFile(chart, day.dir + "/day.tee");
    if (!r.ok) st.SkipWithError(r.message.text().c_str());
  }
}
BENCHMARK(BM_LoadDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCsvDay(benchmark::State& st) {
  Day& day = TheDay();
  for (auto _ : st) ExportChartCsv(day.chart.store(), day.dir + "/day.csv");
  st.counters["file_MB"] = double(std::filesystem::file_size(day.dir + "/day.csv")) / 1e6;
}
BENCHMARK(BM_ExportCsvDay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The CSV read back: quoted cells (the marks') are split as RFC 4180 has it.
void BM_ImportCsvDay(benchmark::State& st) {
  Day& day = TheDay();
  ExportChartCsv(day.chart.store(), day.dir + "/day.csv");
  SampleCount state;
  Chart chart(state);
  for (auto _ : st) {
    const ChartFileResult r = ImportChartCsv(chart, day.dir + "/day.csv");
    if (!r.ok) st.SkipWithError(r.message.text().c_str());
  }
  st.counters["marks"] = double(chart.store().marks().size());
}
BENCHMARK(BM_ImportCsvDay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportBdfDay(benchmark::State& st) {
  Day& day = TheDay();
  for (auto _ : st) ExportChartBdf(day.chart.store(), day.dir + "/day.bdf");
  st.counters["file_MB"] = double(std::filesystem::file_size(day.dir + "/day.bdf")) / 1e6;
}
BENCHMARK(BM_ExportBdfDay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
