// The kept chart image brought up to date piece by piece must be the image a whole drawing gives:
// samples appended in steps (live pairs and flood batches, sparse and decimated windows) are drawn
// into the columns they touch only, and every step is compared with a fresh whole drawing, pixel
// for pixel.
#include "chart/qt/chart_canvas.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "chart/tick_labels.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

struct Filled {
  SampleCount count;
  Chart chart{count};
  int64_t k = 0;

  // Noisy series in their own bands, bursts of movement, receive times with jitter.
  void Append(int n) {
    for (int i = 0; i < n; ++i, ++k) {
      SampleValues v;
      const double noise = double((k * 7919) % 101) - 50.0;
      const bool burst = (k / 300) % 5 == 0;
      for (int p = 0; p < kSeriesCount; ++p)
        v[p] = 8000.0 + 3500.0 * p + 2000.0 * std::sin(double(k) * 0.01 * (p + 1)) +
               noise * (burst ? 30.0 : 1.0);
      v[PosSeries15] = burst ? 65536.0 : 0.0;
      v[PosSeries12] = 4000.0 + 3000.0 * std::sin(double(k) * 0.003);
      const int64_t frame = k / 2;
      chart.store().AppendSample(v, int32_t(43'200'000 + frame * 125 + frame * 37 % 11));
      ++count.GlobalDataLen;
    }
  }
};

QImage WholeDrawing(const Chart& chart, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  PaintChart(image, chart);
  return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) n += ra[x] != rb[x];
  }
  return n;
}

TEST(ChartCanvas, AppendedSamplesDrawnInPlaceMatchAWholeDrawing) {
  testing::TestApplication();
  const struct {
    const char* name;
    AxisRange window;
    int before, steps, perStep;
  } cases[] = {
      {"30 s, live pairs", {0, 480}, 101, 40, 2},
      {"30 s, flood batches", {1000, 1480}, 1100, 5, 66},
      {"30 s, from empty", {0, 480}, 0, 10, 2},
      {"10 min, decimated", {0, 9600}, 5000, 20, 2},
      {"1 h, decimated batches", {0, 57600}, 30001, 8, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Filled f;
    f.Append(c.before);
    // Marks just ahead of the newest point: new points are drawn in under their lines and texts.
    f.chart.store().setMarks(
        {{c.before + 1, "проснулся"}, {c.before + 1, ""}, {c.before + 9, "x"}});
    f.chart.view().setBottom(c.window);
    const QSize size(1280, 640);
    ChartCanvas canvas;
    EXPECT_EQ(canvas.sync(f.chart, size), QRegion(QRect(QPoint(0, 0), size)));
    EXPECT_TRUE(canvas.sync(f.chart, size).isEmpty()) << "nothing changed, nothing drawn";
    for (int step = 0; step < c.steps; ++step) {
      f.Append(c.perStep);
      const QRegion changed = canvas.sync(f.chart, size);
      ASSERT_FALSE(changed.isEmpty());
      int64_t drawn = 0;
      for (const QRect& r : changed) drawn += int64_t(r.width()) * r.height();
      EXPECT_LT(drawn, int64_t(size.width()) * size.height() / 5) << "step " << step;
      ASSERT_EQ(DifferingPixels(canvas.image(), WholeDrawing(f.chart, size)), 0) << "step " << step;
    }
    EXPECT_EQ(canvas.fullRenderCount(), 1);
    EXPECT_EQ(canvas.renderCount(), 1 + c.steps);
  }
}

TEST(ChartCanvas, AnyOtherChangeDrawsTheWholeChart) {
  testing::TestApplication();
  Filled f;
  f.Append(300);
  f.chart.view().setBottom({0, 480});
  const QSize size(900, 500);
  ChartCanvas canvas;
  canvas.sync(f.chart, size);
  const std::function<void()> changes[] = {
      [&] {
        f.chart.view().setBottom({10, 490});
      },
      [&] {
        f.chart.view().setLeft({0, 65535});
      },
      [&] { f.chart.view().setVisible(PosSeries5, false); },
      [&] { f.chart.store().editSeries(PosSeries8).clear(); },
      [&] { f.chart.store().editSeries(PosSeries2).setY(5, 100.0); },
      [&] {
        f.chart.store().setStyle(PosSeries3, SeriesStyle{"Pulse", 1, 2, 3, 2});
      },
      [&] {
        f.chart.store().addMark({200, "встал"});
      },
      [&] { f.chart.store().setMarkText(0, "лёг"); },
      [&] { f.chart.store().removeMark(0); },
  };
  int full = canvas.fullRenderCount();
  for (const auto& change : changes) {
    change();
    EXPECT_EQ(canvas.sync(f.chart, size), QRegion(QRect(QPoint(0, 0), size)));
    EXPECT_EQ(canvas.fullRenderCount(), ++full);
    EXPECT_EQ(DifferingPixels(canvas.image(), WholeDrawing(f.chart, size)), 0);
  }
  EXPECT_EQ(canvas.sync(f.chart, QSize(700, 400)), QRegion(QRect(0, 0, 700, 400)));
  EXPECT_EQ(canvas.image().size(), QSize(700, 400));
}

// Live data fills a quarter of the window: the ticks over the empty rest read as times too.
TEST(ChartCanvas, EveryBottomTickOfALiveWindowIsATime) {
  testing::TestApplication();
  Filled f;
  f.Append(120);
  f.chart.view().setBottom({0, 480});
  const ChartGeometry g = ChartGeometry::For(QRect(0, 0, 1280, 640), f.chart);
  const std::vector<AxisTick> ticks = BottomTicks(g, f.chart);
  ASSERT_GE(ticks.size(), 5u);
  const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"));
  for (const AxisTick& t : ticks)
    EXPECT_TRUE(time.match(t.text).hasMatch()) << t.text.toStdString();
  EXPECT_GT(g.pixelToX(ticks.back().px), 300.0) << "ticks beyond the newest sample";
}

}  // namespace
}  // namespace kalven6
