// The chart editor's palettes: "различимая" gives the sixteen series sixteen colours that stay
// apart and read on white and on the dark background (checked in the drawn image, where every line
// comes out in its own colour on both); choosing a palette recolours every series, and the editor
// shows which palette the colours are in.
#include "base/series_palette.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <cmath>
#include <set>

#include "chart/qt/chart_colours.h"
#include "chart/qt/chart_editor.h"
#include "chart/qt/chart_painter.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

QColor ToColor(SeriesRgb c) {
  return QColor(c.r, c.g, c.b);
}

TEST(SeriesPalette, DistinctColoursStayApartAndReadOnWhiteAndDark) {
  for (int a = 0; a < kSeriesCount; ++a) {
    const QColor ca = ToColor(PaletteColour(SeriesPalette::Distinct, a));
    EXPECT_GE(ContrastRatio(ca, LightChartColours().background), 3.0) << a;
    EXPECT_GE(ContrastRatio(ca, DarkChartColours().background), 3.0) << a;
    for (int b = a + 1; b < kSeriesCount; ++b) {
      const QColor cb = ToColor(PaletteColour(SeriesPalette::Distinct, b));
      const double apart =
          std::hypot(ca.red() - cb.red(), ca.green() - cb.green(), ca.blue() - cb.blue());
      EXPECT_GE(apart, 50.0) << a << " and " << b;
    }
  }
}

// Each series a flat line of its own height; returns the colours found in the plot.
std::set<QRgb> DrawnColours(const Chart& chart, const ChartColours& colours) {
  QImage image(400, 300, QImage::Format_RGB32);
  PaintChart(image, chart, {}, colours);
  const QRect plot = ChartGeometry::For(image.rect(), chart).plot.adjusted(1, 1, -1, -1);
  std::set<QRgb> found;
  for (int y = plot.top(); y <= plot.bottom(); ++y)
    for (int x = plot.left(); x <= plot.right(); ++x) found.insert(image.pixel(x, y) | 0xff000000);
  return found;
}

TEST(SeriesPalette, EditorRecoloursEverySeriesAndEachLineDrawsInItsOwnColour) {
  testing::TestApplication();
  SampleCount count;
  Chart chart(count);
  for (int k = 0; k < 10; ++k) {
    SampleValues sample{};
    for (int p = 0; p < kSeriesCount; ++p) sample[p] = 1000.0 + 3000.0 * p;
    chart.store().AppendSample(sample, 0);
  }
  chart.view().setBottom({0, 9});
  chart.view().setLeft({0, 50000});
  // The areas are translucent and would cover the lines below them.
  for (int p = 0; p < kSeriesCount; ++p)
    chart.view().setVisible(p, kSeriesTable[p].kind == SeriesKind::Line);
  ChartEditor editor(chart);
  auto* palette = editor.findChild<QComboBox*>(QStringLiteral("palette"));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->currentIndex(), int(SeriesPalette::Original));

  palette->activated(int(SeriesPalette::Distinct));
  EXPECT_EQ(palette->currentIndex(), int(SeriesPalette::Distinct));
  std::set<QRgb> styles;
  for (int p = 0; p < kSeriesCount; ++p) {
    const SeriesStyle& s = chart.store().style(p);
    EXPECT_EQ((SeriesRgb{s.r, s.g, s.b}), PaletteColour(SeriesPalette::Distinct, p)) << p;
    styles.insert(qRgb(s.r, s.g, s.b));
  }
  EXPECT_EQ(styles.size(), size_t(kSeriesCount));
  for (const ChartColours* colours : {&LightChartColours(), &DarkChartColours()}) {
    const std::set<QRgb> drawn = DrawnColours(chart, *colours);
    for (int p = 0; p < kSeriesCount; ++p) {
      if (!chart.view().visible(p)) continue;
      EXPECT_TRUE(drawn.count(ToColor(PaletteColour(SeriesPalette::Distinct, p)).rgb()))
          << "series " << p << " on " << colours->background.name().toStdString();
    }
  }

  editor.setSeriesColour(PosSeries14, QColor(1, 2, 3));
  EXPECT_EQ(palette->currentIndex(), -1);
  palette->activated(int(SeriesPalette::Original));
  for (int p = 0; p < kSeriesCount; ++p)
    EXPECT_EQ(chart.store().style(p), DefaultSeriesStyle(p)) << p;
  EXPECT_EQ(palette->currentIndex(), int(SeriesPalette::Original));
}

TEST(SeriesPalette, OriginalColoursAreLightenedUntilTheyReadOnDark) {
  for (int p = 0; p < kSeriesCount; ++p) {
    const QColor own = SeriesColor(kSeriesTable[p]);
    EXPECT_EQ(ReadableOn(own, LightChartColours()), own) << p;
    const QColor dark = ReadableOn(own, DarkChartColours());
    EXPECT_GE(ContrastRatio(dark, DarkChartColours().background), 3.0) << p;
    EXPECT_EQ(dark.alpha(), own.alpha()) << p;
  }
}

}  // namespace
}  // namespace kalven6
