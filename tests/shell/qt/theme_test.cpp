// The dark theme on the real window: its palette, and the chart as grabbed from the screen — text,
// frame, grid, series lines and cursor measured against the background the image shows. Back in
// the light theme the chart is the station's own white one again.
#include "shell/qt/theme.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <map>

#include "chart/qt/chart_colours.h"
#include "chart/qt/chart_painter.h"
#include "chart/qt/chart_widget.h"
#include "chart/qt/legend_icon.h"
#include "shell/qt/main_form.h"
#include "signal/settling.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::Named;

// The colour most pixels of `area` have.
QRgb Commonest(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The best contrast any pixel of `area` has against `background`.
double BestContrast(const QImage& image, const QRect& area, const QColor& background) {
  double best = 1.0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), background));
  return best;
}

class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    options.port = pty.slavePath();
  }
  void TearDown() override { ApplyTheme(Theme::Light); }

  testing::PseudoTerminal pty;
  LaunchOptions options;
};

TEST_F(ThemeTest, DarkChartReadsAgainstItsBackground) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  form.resize(1366, 768);
  form.show();
  // Flat lines, one per series, at heights of their own; the translucent areas hidden. The window
  // shows 40 samples after the filters settled (the settling band has a test of its own).
  Chart& chart = form.station().chart();
  constexpr int64_t kFirst = kSettlingSamples;
  for (int64_t k = 0; k < kFirst + 40; ++k) {
    SampleValues sample{};
    for (int p = 0; p < kSeriesCount; ++p) sample[p] = 2000.0 + 3500.0 * p;
    chart.store().AppendSample(sample, 0);
  }
  for (int p = 0; p < kSeriesCount; ++p)
    chart.view().setVisible(p, kSeriesTable[p].kind == SeriesKind::Line);
  chart.view().setBottom({double(kFirst), double(kFirst + 39)});
  chart.view().setLeft({0, 60000});
  chart.view().moveCursor(kFirst + 20, 1000);
  Named<QAction>(form, "DarkTheme1")->trigger();
  ASSERT_EQ(CurrentTheme(), Theme::Dark);
  // The windows take the application's palette from the event loop.
  ASSERT_TRUE(
      testing::SpinUntil([&] { return form.palette().color(QPalette::Base).lightness() < 80; }));

  const QPalette palette = form.palette();
  EXPECT_LT(palette.color(QPalette::Window).lightness(), 80);
  EXPECT_GE(ContrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
            7.0);
  EXPECT_GE(ContrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)), 7.0);
  EXPECT_GE(ContrastRatio(palette.color(QPalette::ButtonText), palette.color(QPalette::Button)),
            7.0);

  // The series list's legend sits on the chart's background.
  const QImage legend = Named<QListWidget>(form, "ChartListBox1")
                            ->item(PosSeries3)
                            ->icon()
                            .pixmap(kLegendIconWidth, kLegendIconHeight)
                            .toImage();
  EXPECT_LT(QColor(legend.pixel(1, 1)).lightness(), 50);

  ChartWidget* widget = Named<ChartWidget>(form, "Chart1");
  widget->refresh();
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const ChartGeometry g = ChartGeometry::For(widget->rect(), chart);
  const QColor background(Commonest(image, g.plot.adjusted(1, 1, -1, -1)));
  EXPECT_LT(background.lightness(), 50);

  const QRect leftAxis(0, g.plot.top(), g.plot.left() - 2, g.plot.height());
  const QRect bottomAxis(g.plot.left(), g.plot.bottom() + 2, g.plot.width(),
                         image.height() - g.plot.bottom() - 2);
  EXPECT_GE(BestContrast(image, leftAxis, background), 7.0);
  EXPECT_GE(BestContrast(image, bottomAxis, background), 7.0);
  // The frame's bottom edge (the grid lines start inside it).
  EXPECT_GE(
      BestContrast(image, QRect(g.plot.left() + 1, g.plot.bottom() - 1, g.plot.width() - 2, 3),
                   background),
      3.0)
      << "frame";
  // A grid line: the commonest colour of the plot's rows that are not background.
  int gridRows = 0;
  for (int y = g.plot.top() + 1; y < g.plot.bottom(); ++y) {
    const QColor row(Commonest(image, QRect(g.plot.left() + 1, y, g.plot.width() - 2, 1)));
    if (row == background) continue;
    ++gridRows;
    EXPECT_GE(ContrastRatio(row, background), 1.5) << "grid row " << y;
  }
  EXPECT_GT(gridRows, 0);

  int lines = 0;
  for (int p = 0; p < kSeriesCount; ++p) {
    if (!chart.view().visible(p)) continue;
    const int y = int(std::lround(g.yToPixel(2000.0 + 3500.0 * p)));
    const QColor drawn(image.pixel(g.plot.left() + g.plot.width() / 4, y));
    EXPECT_GE(ContrastRatio(drawn, background), 3.0) << "series " << p;
    ++lines;
  }
  EXPECT_EQ(lines, 14);
  const int cursorX = int(std::lround(g.xToPixel(double(kFirst + 20))));
  EXPECT_GE(
      BestContrast(image, QRect(cursorX, g.plot.top() + 1, 1, g.plot.height() / 2), background),
      7.0)
      << "cursor";

  Named<QAction>(form, "DarkTheme1")->trigger();
  EXPECT_EQ(CurrentTheme(), Theme::Light);
  ASSERT_TRUE(
      testing::SpinUntil([&] { return form.palette().color(QPalette::Base).lightness() > 200; }));
  widget->refresh();
  const QImage light = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(QColor(Commonest(light, g.plot.adjusted(1, 1, -1, -1))), QColor(Qt::white));
}

}  // namespace
}  // namespace kalven6
