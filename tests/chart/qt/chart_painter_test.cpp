// How a series with few points per pixel column comes out in the image: lines one pixel high per
// column on a gentle slope and without gaps on a steep one, wide pens as thick on every side,
// areas filled from the outline down to the axis. A series' pixels are those that differ from the
// same drawing with the series hidden.
#include "chart/qt/chart_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "chart/qt/chart_colours.h"
#include "signal/settling.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

constexpr int kPlotWidth = 200;
constexpr int kPlotHeight = 100;

// Rows of each plot column the series covers, top to bottom; empty where it covers none.
using Coverage = std::vector<std::vector<int>>;

Coverage Draw(int pos, const std::vector<double>& values, AxisRange left = {0, 100}) {
  testing::TestApplication();
  SampleCount count;
  Chart chart(count);
  for (double v : values) {
    SampleValues sample{};
    sample[pos] = v;
    chart.store().AppendSample(sample, 0);
  }
  chart.view().setBottom({-1, 9});  // 20 pixels per sample, sample i at column 20 (i + 1)
  chart.view().setLeft(left);       // {0, 100}: one pixel per unit
  for (int p = 0; p < kSeriesCount; ++p) chart.view().setVisible(p, false);
  const QSize size(ChartGeometry::kLeftAxisWidth + kPlotWidth,
                   ChartGeometry::kTopMargin + kPlotHeight + ChartGeometry::kBottomAxisHeight);
  QImage without(size, QImage::Format_ARGB32_Premultiplied);
  PaintChart(without, chart);
  chart.view().setVisible(pos, true);
  QImage with(size, QImage::Format_ARGB32_Premultiplied);
  PaintChart(with, chart);
  const QRect plot = ChartGeometry::For(with.rect(), chart).plot;
  Coverage rows(size_t(plot.width()));
  for (int x = plot.left(); x <= plot.right(); ++x)
    for (int y = plot.top(); y <= plot.bottom(); ++y)
      if (with.pixel(x, y) != without.pixel(x, y))
        rows[size_t(x - plot.left())].push_back(y - plot.top());
  return rows;
}

bool Contiguous(const std::vector<int>& rows) {
  return rows.empty() || rows.back() - rows.front() + 1 == int(rows.size());
}

TEST(ChartPainter, GentleLineIsOnePixelHighPerColumnAndStaysJoined) {
  // 10 units over 20 columns: half a row per column.
  const Coverage c = Draw(PosSeries2, {40, 50});
  for (int x = 21; x < 40; ++x) {
    SCOPED_TRACE(x);
    ASSERT_EQ(c[size_t(x)].size(), 1u);
    EXPECT_LE(std::abs(c[size_t(x)][0] - c[size_t(x - 1)][0]), 1);
  }
}

TEST(ChartPainter, SteepLineCoversEveryRowBetweenItsEnds) {
  // 60 units over 20 columns: three rows per column, each row once.
  const Coverage c = Draw(PosSeries2, {20, 80});
  std::vector<int> seen;
  for (int x = 20; x <= 40; ++x) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Contiguous(c[size_t(x)]));
    seen.insert(seen.end(), c[size_t(x)].begin(), c[size_t(x)].end());
  }
  std::sort(seen.begin(), seen.end());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 100 - 80);
  EXPECT_EQ(seen.back(), 100 - 20);
  EXPECT_TRUE(Contiguous(seen)) << "a row left out or drawn twice";
}

TEST(ChartPainter, WidePenIsAsThickAcrossAsAlong) {
  // A three-pixel pen: three rows on a flat stretch, three columns either side of its end.
  const Coverage c = Draw(PosSeries6, {50, 50, 50});
  for (int x : {19, 30, 61}) EXPECT_EQ(c[size_t(x)], (std::vector<int>{49, 50, 51})) << x;
  EXPECT_TRUE(c[18].empty());
  EXPECT_TRUE(c[62].empty());
}

TEST(ChartPainter, AreaIsFilledFromItsOutlineDownToTheAxis) {
  // A rising outline: each column from where the outline crosses its middle to the axis.
  const Coverage c = Draw(PosSeries12, {30, 70});
  for (int x = 20; x < 40; ++x) {
    SCOPED_TRACE(x);
    ASSERT_FALSE(c[size_t(x)].empty());
    EXPECT_TRUE(Contiguous(c[size_t(x)]));
    EXPECT_EQ(c[size_t(x)].back(), kPlotHeight - 2);  // down to the frame
    const double outline = 100 - (30 + 40 * (x - 20 + 0.5) / 20);
    EXPECT_NEAR(c[size_t(x)].front(), outline, 0.5);
  }
  EXPECT_TRUE(c[19].empty());
  EXPECT_TRUE(c[40].empty());
}

TEST(ChartPainter, ALineFarOffATightlyZoomedAxisCrossesItWhole) {
  // Five billion pixels per unit: the line from 0 to 100 crosses the plot within column 30.
  const Coverage c = Draw(PosSeries2, {0, 100}, {52.5 - 1e-8, 52.5 + 1e-8});
  std::vector<int> plotRows(kPlotHeight - 2);
  for (int y = 0; y < kPlotHeight - 2; ++y) plotRows[size_t(y)] = y + 1;
  int crossing = 0;
  for (int x = 1; x < kPlotWidth - 1; ++x) {
    if (c[size_t(x)].empty()) continue;
    ++crossing;
    EXPECT_EQ(c[size_t(x)], plotRows) << x;
    EXPECT_EQ(x, 30);
  }
  EXPECT_EQ(crossing, 1);
}

// The samples after a start lie on the settling band, the rest on the background; the series are
// drawn over both. A reconnection's gap starts a band of its own.
TEST(ChartPainter, SettlingSamplesLieOnALightBand) {
  testing::TestApplication();
  SampleCount count;
  Chart chart(count);
  constexpr int64_t kBack = 2000;
  for (int64_t k = 0; k < 3000; ++k) {
    if (k == kBack) chart.store().addGap({k, "Gap", 8000});
    SampleValues sample{};
    sample[PosSeries2] = 50.0;
    chart.store().AppendSample(sample, 0);
  }
  chart.view().setBottom({0, 3000});
  chart.view().setLeft({0, 100});
  for (int p = 0; p < kSeriesCount; ++p) chart.view().setVisible(p, p == PosSeries2);
  QImage image(ChartGeometry::kLeftAxisWidth + 600,
               ChartGeometry::kTopMargin + kPlotHeight + ChartGeometry::kBottomAxisHeight,
               QImage::Format_RGB32);
  const ChartColours& colours = LightChartColours();
  PaintChart(image, chart, {}, colours);
  const ChartGeometry g = ChartGeometry::For(image.rect(), chart);
  // The commonest colour of a short run of pixels, so a grid line across it does not count.
  const int y = int(std::lround(g.yToPixel(73.0)));
  const auto at = [&](double sample) {
    std::map<QRgb, int> counts;
    const int x = int(std::lround(g.xToPixel(sample)));
    for (int dx = -4; dx <= 4; ++dx) ++counts[image.pixel(x + dx, y)];
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(most->first);
  };
  for (double sample :
       {10.0, kSettlingSamples - 10.0, kBack + 10.0, kBack + kSettlingSamples - 10.0})
    EXPECT_EQ(at(sample), colours.settling) << sample;
  for (double sample : {kSettlingSamples + 10.0, kBack - 10.0, kBack + kSettlingSamples + 10.0})
    EXPECT_EQ(at(sample), colours.background) << sample;
  EXPECT_NE(
      image.pixelColor(int(std::lround(g.xToPixel(100.0))), int(std::lround(g.yToPixel(50.0)))),
      colours.settling);
}

}  // namespace
}  // namespace kalven6
