// The night overview's costs. Redraw: PaintOverview of a week's epoch table (20,160 epochs) and of
// a night's (960) into a widget-sized image (1600x120, strip names on), which must not grow with
// the epochs (target <= 2 ms). Live: a second of 16 Hz samples appended to a chart, with and
// without the epoch table brought up to date after each sample as the window does; their
// difference is what the overview adds per second besides its one redraw a second at most.
// Hypnogram: PaintHypnogram of a week scored into a 1600x32 row, and ScoreNight of a week, what
// the live overview spends once a minute at most.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "base/stream_rate.h"
#include "chart/chart.h"
#include "chart/qt/hypnogram_painter.h"
#include "chart/qt/overview_painter.h"
#include "chart/store_epochs.h"

namespace kalven6 {
namespace {

constexpr int64_t kNightEpochs = 8 * 120;
constexpr int64_t kWeekEpochs = 7 * 24 * 120;

// A wearer's week: the position changes every twenty minutes or so, movement comes in bursts, the
// REM indicator drifts, and now and then a few seconds are lost.
NightEpochs Table(int64_t epochs) {
  NightEpochs table;
  EpochInput in;
  int64_t sample = 0;
  for (int64_t slot = 0; slot < epochs * kEpochSlots; ++slot) {
    if (slot % 100'003 < 40) continue;  // a gap
    const int64_t side = slot / 19'211 % 6;
    const double sign = side % 2 ? -1.0 : 1.0;
    in.slot = slot;
    in.sample = sample++;
    in.moving = slot % 7'919 < 30;
    in.rem = 3000.0 + 2000.0 * std::sin(double(slot) / 40'000.0);
    in.x = side / 2 == 0 ? 8000.0 * sign : 300.0;
    in.y = side / 2 == 1 ? 8000.0 * sign : 200.0;
    in.z = side / 2 == 2 ? 8000.0 * sign : 100.0;
    table.Add(in);
  }
  return table;
}

void Redraw(benchmark::State& st, const NightEpochs& table) {
  QImage image(1600, 120, QImage::Format_ARGB32_Premultiplied);
  OverviewPicture picture;
  picture.epochs = &table;
  picture.endEpoch = int64_t(table.epochs().size());
  for (int64_t e = 0; e < picture.endEpoch; e += picture.endEpoch / 12)
    picture.markEpochs.push_back(e);
  for (auto _ : st) {
    QPainter painter(&image);
    PaintOverview(painter, QRectF(image.rect()), picture);
  }
  st.counters["epochs"] = double(picture.endEpoch);
}

void BM_Redraw_Week(benchmark::State& st) {
  static const NightEpochs week = Table(kWeekEpochs);
  Redraw(st, week);
}

void BM_Redraw_Night(benchmark::State& st) {
  static const NightEpochs night = Table(kNightEpochs);
  Redraw(st, night);
}

void BM_Hypnogram_Week(benchmark::State& st) {
  static const NightEpochs week = Table(kWeekEpochs);
  static const NightScore score = ScoreNight(week);
  QImage image(1600, 32, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    QPainter painter(&image);
    PaintHypnogram(painter, QRectF(image.rect()), score, 0, kWeekEpochs);
  }
}

void BM_Score_Week(benchmark::State& st) {
  static const NightEpochs week = Table(kWeekEpochs);
  for (auto _ : st) benchmark::DoNotOptimize(ScoreNight(week));
}

// One second of live samples (16) appended to a chart holding a night, the epoch table updated
// after each when `epochs`.
void LiveSecond(benchmark::State& st, bool epochs) {
  SampleCount count;
  Chart chart(count);
  SampleValues v{};
  v.fill(SeriesOffset);
  int64_t k = 0;
  const auto append = [&] {
    v[PosSeries15] = k % 97 < 3 ? 1.0 : 0.0;
    v[PosSeries12] = double(k % 5000);
    v[PosSeries8] = SeriesOffset + 8000.0;
    chart.store().AppendSample(v, int32_t(k * 62 % 86'400'000));
    ++k;
  };
  while (k < kNightEpochs * kEpochSlots) append();
  StoreEpochs table(chart.store());
  for (auto _ : st)
    for (int s = 0; s < kSamplesPerSecond; ++s) {
      append();
      if (epochs) benchmark::DoNotOptimize(table.Update());
    }
  st.counters["epochs"] = double(table.epochs().epochs().size());
}

void BM_LiveSecond_ChartOnly(benchmark::State& st) {
  LiveSecond(st, false);
}
void BM_LiveSecond_WithEpochs(benchmark::State& st) {
  LiveSecond(st, true);
}

BENCHMARK(BM_Redraw_Week)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Redraw_Night)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hypnogram_Week)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Score_Week)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LiveSecond_ChartOnly)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_LiveSecond_WithEpochs)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace kalven6
