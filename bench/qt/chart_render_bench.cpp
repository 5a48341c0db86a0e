// Redrawing the chart at 1920x1080 into an offscreen image: the whole-data window over 1 h and over
// 24 h of data (the decimated drawing must not grow with the points), a 30-second window, a naive
// polyline through every point of the whole-day window for comparison, and the live view over a
// day of data: a frame appended and the kept image brought up to date, as the window does it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <memory>

#include "chart/qt/chart_canvas.h"
#include "chart/qt/chart_painter.h"
#include "chart/time_window.h"

namespace kalven6 {
namespace {

constexpr int64_t kHourSamples = 3600 * 16;

struct Filled {
  SampleCount count;
  Chart chart{count};
};

// A sleeping wearer's night, roughly: slow drifts, small sample noise, a few bursts of movement.
// The shape depends on the place within the recording, not on the sample rate, so the 1 h and the
// 24 h chart look alike and differ only in the number of points.
std::unique_ptr<Filled> Fill(int64_t samples) {
  auto f = std::make_unique<Filled>();
  SampleValues v;
  for (int64_t k = 0; k < samples; ++k) {
    const double u = double(k) / double(samples);  // 0 .. 1 over the recording
    const double noise = double((k * 7919) % 101) - 50.0;
    const bool burst = int64_t(u * 300) % 37 == 0;
    for (int p = 0; p < kSeriesCount; ++p)
      v[p] = 20000.0 + 3000.0 * p + 2500.0 * std::sin(u * 40.0 * (p + 1)) +
             noise * (burst ? 40.0 : 1.0);
    v[PosSeries15] = burst ? 65536.0 : 0.0;
    v[PosSeries12] = 4000.0 + 3000.0 * std::sin(u * 12.0);
    f->chart.store().AppendSample(v, int32_t(k * 62 % 86'400'000));
  }
  f->count.GlobalDataLen = int32_t(samples);
  return f;
}

Filled& Day() {
  static std::unique_ptr<Filled> day = Fill(24 * kHourSamples);
  return *day;
}

Filled& Hour() {
  static std::unique_ptr<Filled> hour = Fill(kHourSamples);
  return *hour;
}

void Render(benchmark::State& st, Filled& f, AxisRange window) {
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  f.chart.view().setBottom(window);
  for (auto _ : st) PaintChart(image, f.chart);
  st.counters["points_per_series"] = double(f.chart.store().series(0).count());
}

void BM_WholeWindow_1h(benchmark::State& st) {
  Render(st, Hour(), {0, double(kHourSamples)});
}
void BM_WholeWindow_24h(benchmark::State& st) {
  Render(st, Day(), {0, double(24 * kHourSamples)});
}
void BM_Window30s_24h(benchmark::State& st) {
  const double end = double(24 * kHourSamples);
  Render(st, Day(), {end - 480, end});
}

// Every point of every visible series through one polyline each: what drawing without the
// decimation costs.
void BM_NaivePolyline_WholeWindow_24h(benchmark::State& st) {
  Filled& f = Day();
  f.chart.view().setBottom({0, double(24 * kHourSamples)});
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  const ChartGeometry g = ChartGeometry::For(image.rect(), f.chart);
  for (auto _ : st) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setClipRect(g.plot);
    for (int pos = 0; pos < kSeriesCount; ++pos) {
      const ChartSeries& s = f.chart.store().series(pos);
      QPolygonF line;
      line.reserve(int(s.count()));
      for (size_t i = 0; i < s.count(); ++i)
        line << QPointF(g.xToPixel(double(i)), g.yToPixel(s.y(i)));
      const SeriesDef& def = kSeriesTable[pos];
      p.setPen(QPen(QColor(def.r, def.g, def.b), std::max<int>(def.lineWidth, 1)));
      p.drawPolyline(line);
    }
  }
}

// One live frame (two samples, the keep-in-view rule) and the canvas brought up to date: mostly
// the new columns, a whole drawing whenever the window jumps forward (every 122 samples).
void BM_LiveFrame_Window30s_24h(benchmark::State& st) {
  Filled& f = Day();
  f.chart.view().setBottom({0, 10});
  FollowNewest(f.chart, f.count.GlobalDataLen);
  ChartCanvas canvas;
  const QSize size(1920, 1080);
  canvas.sync(f.chart, size);
  SampleValues v;
  v.fill(30000.0);
  for (auto _ : st) {
    const int32_t n = f.count.GlobalDataLen;
    for (int s = 0; s < 2; ++s) {
      v[PosSeries2] = 30000.0 + double(n % 977) * 3.0;
      f.chart.store().AppendSample(v, int32_t(n / 2 * 125 % 86'400'000));
      FollowNewest(f.chart, n);
    }
    f.count.GlobalDataLen = n + 2;
    benchmark::DoNotOptimize(canvas.sync(f.chart, size));
  }
  st.counters["whole_drawings"] = double(canvas.fullRenderCount());
}

// CPU time of the whole process: work Qt hands to its worker threads counts too.
BENCHMARK(BM_WholeWindow_1h)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WholeWindow_24h)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Window30s_24h)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NaivePolyline_WholeWindow_24h)->Unit(benchmark::kMillisecond)->Iterations(2);
// Last: it appends to the day of data.
BENCHMARK(BM_LiveFrame_Window30s_24h)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace kalven6
