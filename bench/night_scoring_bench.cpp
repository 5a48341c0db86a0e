// The night's scoring (signal/night_scoring.h) over a week's epoch table (9.7 M samples per
// series, realistic nights and days, see sleep_week.h): on top of the table, under 0.3 s. And
// kalven6-chartfile --summary of a night: an 8-hour chart file read, its epochs built, scored and
// its row written, under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "chart/chart.h"
#include "chartfile/chart_file.h"
#include "chartfile/night_summary.h"
#include "sleep_week.h"

namespace kalven6 {
namespace {

const NightEpochs& Week() {
  static const NightEpochs* week = [] {
    auto* night = new NightEpochs;
    const SleepWeek wearer;
    for (int64_t k = 0; k < kSleepWeekSamples; ++k) night->Add(wearer.At(k));
    return night;
  }();
  return *week;
}

void BM_ScoreWeek(benchmark::State& st) {
  const NightEpochs& week = Week();
  NightScore score;
  for (auto _ : st) {
    score = ScoreNight(week);
    benchmark::DoNotOptimize(FiguresOf(week, score));
  }
  st.counters["epochs"] = double(week.epochs().size());
  st.counters["period_h"] =
      score.period ? double(score.period->epochs()) / 120.0 : 0.0;  // the longest night
}
BENCHMARK(BM_ScoreWeek)->Unit(benchmark::kMillisecond)->Iterations(5);

// An 8-hour night in bed (23:00-07:00) as a chart file: the five series the epochs read from the
// wearer, the others a slow wave.
std::string NightFile() {
  static const std::string path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("night_scoring_bench_" + std::to_string(::getpid()) + ".tee");
    constexpr int64_t kNightSamples = 8LL * 3600 * 16;
    const SleepWeek wearer(kNightSamples);
    SampleCount count;
    Chart chart(count);
    constexpr int64_t kDec16At2300Cet = 1797458400000;
    chart.store().BeginSegment(LocalInstant{kDec16At2300Cet, 3600});
    for (int64_t k = 0; k < kNightSamples; ++k) {
      const EpochInput in = wearer.At(k);
      SampleValues v;
      for (int p = 0; p < kSeriesCount; ++p) v[p] = SeriesOffset + 2000.0 * std::sin(k * 1e-3 * p);
      v[PosSeries15] = in.moving ? 1.0 : 0.0;
      v[PosSeries12] = in.rem;
      v[PosSeries6] = SeriesOffset + in.x;
      v[PosSeries7] = SeriesOffset + in.y;
      v[PosSeries8] = SeriesOffset + in.z;
      chart.store().AppendSample(v, LocalMsOfDay({kDec16At2300Cet + k * 125 / 2, 3600}));
    }
    const ChartFileResult saved =
        ExportChartFile(chart.store(), chart.view().snapshot(), file.string());
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.text().c_str());
    return saved.path;
  }();
  return path;
}

void BM_SummaryOfANight(benchmark::State& st) {
  const std::string in = NightFile();
  const std::string out = in + ".csv";
  for (auto _ : st) {
    const ChartFileResult written = ExportNightSummary({in}, {}, out);
    if (!written.ok) st.SkipWithError(written.message.text().c_str());
  }
  st.counters["MB"] = double(std::filesystem::file_size(in)) / 1e6;
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}
BENCHMARK(BM_SummaryOfANight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
