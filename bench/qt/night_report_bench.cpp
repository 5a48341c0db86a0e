// The night report of a day (16 samples/s for 24 h, 1.38 M samples per series, dated, with a gap
// and 100 marks) to PDF: the epoch table, the figures and the PDF written to a file, as the window
// and kalven6-chartfile --report do it; and the PDF alone from a ready table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "chart/store_epochs.h"
#include "chartfile/night_report.h"
#include "chartfile/qt/night_report_pdf.h"
#include "day_chart.h"

namespace kalven6 {
namespace {

constexpr int kEpochSeries[] = {PosSeries15, PosSeries12, PosSeries6, PosSeries7, PosSeries8};
constexpr int64_t kStartUtcMs = 1797454800000;  // 2026-12-16T21:00:00Z

Chart& DayChart() {
  static SampleCount count;
  static Chart* chart = [] {
    auto* c = new Chart(count);
    SeriesStore& store = c->store();
    store.BeginSegment(LocalInstant{kStartUtcMs, 3600});
    for (int p : kEpochSeries) {
      ChartSeries& s = store.editSeries(p);
      for (int64_t k = 0; k < kDaySamples; ++k) {
        // Movement in short bursts, the rest as the day chart's slow sines.
        const double moving = (k / 160) % 23 == 0 ? 1.0 : 0.0;
        s.append(p == PosSeries15 ? moving : DayValue(p, k));
      }
    }
    store.addGap({kDaySamples / 2, "Gap: 80 frames lost (10 s)", 10'000});
    for (int m = 0; m < 100; ++m)
      store.addMark({kDaySamples / 100 * m, "mark " + std::to_string(m)});
    return c;
  }();
  return *chart;
}

std::string OutPath() {
  return (std::filesystem::temp_directory_path() /
          ("night_report_bench_" + std::to_string(::getpid()) + ".pdf"))
      .string();
}

void BM_DayReportToPdf(benchmark::State& st) {
  const SeriesStore& store = DayChart().store();
  const std::string path = OutPath();
  NightReportOptions options;
  options.remThreshold = 40000.0;
  for (auto _ : st) {
    const NightEpochs epochs = EpochsOf(store);
    const ChartFileResult r = ExportNightReportPdf(MakeNightReport(store, epochs, options), epochs,
                                                   QStringLiteral("day.tee"), path);
    if (!r.ok) st.SkipWithError(r.message.text().c_str());
  }
  st.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_DayReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DayPdfOnly(benchmark::State& st) {
  const SeriesStore& store = DayChart().store();
  const NightEpochs epochs = EpochsOf(store);
  const NightReport report = MakeNightReport(store, epochs);
  const std::string path = OutPath();
  for (auto _ : st)
    benchmark::DoNotOptimize(ExportNightReportPdf(report, epochs, QString(), path).ok);
  std::filesystem::remove(path);
}
BENCHMARK(BM_DayPdfOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kalven6
