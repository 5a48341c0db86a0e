// The chart's keys in a real window, offscreen: the chart column in a main window of its own,
// the chart focused by a click as an operator focuses it, keys pressed on it, and the bottom axis,
// the paused-following sign and the measuring table checked afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "chart/qt/chart_colours.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_painter.h"
#include "support/qt/key_press.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::PressKey;
using testing::SpinUntil;

class ChartKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    window = std::make_unique<QMainWindow>();
    window->resize(1200, 800);
    panel = new ChartPanel(chart, logs, window->menuBar()->addMenu(QStringLiteral("Настройка")),
                           nullptr, window.get());
    window->setCentralWidget(panel);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(SpinUntil([&] { return panel->Chart1->width() > 300; }));
    const QPointF middle = QRectF(panel->Chart1->rect()).center();
    QMouseEvent click(QEvent::MouseButtonPress, middle, panel->Chart1->mapToGlobal(middle),
                      Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(panel->Chart1, &click);
    ASSERT_TRUE(SpinUntil([&] { return panel->Chart1->hasFocus(); }));
  }

  // Live samples as the pipeline hands them over: appended, counted, followed.
  void Live(int n) {
    for (int k = 0; k < n; ++k) {
      const int32_t i = chart.store().sampleCount();
      SampleValues v{};
      v.fill(30000.0 + i);
      chart.store().AppendSample(v, i * 62);
      chart.store().setSampleCount(i + 1);
      chart.store().FollowNewest(i + 1);
    }
  }

  // The mouse moved over the chart to the sample `x` of the window shown now.
  void MovePointerTo(double x) {
    const ChartGeometry g = ChartGeometry::For(panel->Chart1->rect(), chart);
    const QPointF at(g.xToPixel(x), g.plot.center().y());
    QMouseEvent move(QEvent::MouseMove, at, panel->Chart1->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel->Chart1, &move);
  }

  SampleCount count;
  Chart chart{count};
  StationLogs logs;
  std::unique_ptr<QMainWindow> window;
  ChartPanel* panel = nullptr;
};

TEST_F(ChartKeysTest, KeysMoveAndZoomTheWindow) {
  Live(9600);
  chart.view().setBottom({4800, 5760});
  chart.view().moveCursor(5000, 0);
  QAbstractButton* windowChoice = panel->RadioGroup1Buttons->checkedButton();
  const struct {
    int key;
    AxisRange window;
  } presses[] = {
      {Qt::Key_Left, {4320, 5280}},   {Qt::Key_Right, {4800, 5760}},
      {Qt::Key_PageUp, {3840, 4800}}, {Qt::Key_PageDown, {4800, 5760}},
      {Qt::Key_Plus, {4900, 5380}},   {Qt::Key_Escape, {4800, 5760}},
      {Qt::Key_Minus, {4600, 6520}},  {Qt::Key_Escape, {4800, 5760}},
      {Qt::Key_Home, {0, 960}},       {Qt::Key_End, {8640, 9600}},
      {Qt::Key_Equal, {8880, 9360}},  // "+" without Shift
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.key);
    PressKey(panel->Chart1, p.key);
    EXPECT_EQ(chart.view().bottom(), p.window);
  }
  EXPECT_TRUE(panel->Chart1->hasFocus());
  EXPECT_EQ(panel->RadioGroup1Buttons->checkedButton(), windowChoice)
      << "the time-window buttons did not take the arrows";
}

TEST_F(ChartKeysTest, SpacePausesFollowingWhileSamplesKeepArriving) {
  Live(1000);
  const AxisRange followed = chart.view().bottom();
  EXPECT_GE(followed.max, 1000);
  PressKey(panel->Chart1, Qt::Key_Space);
  Live(500);
  EXPECT_EQ(chart.view().bottom(), followed);
  EXPECT_EQ(chart.store().sampleCount(), 1500);
  ASSERT_TRUE(SpinUntil([&] { return panel->FollowPaused1->isVisible(); }));
  PressKey(panel->Chart1, Qt::Key_Space);
  Live(2);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{1501 - 360, 1501 + 120}));
  EXPECT_TRUE(SpinUntil([&] { return panel->FollowPaused1->isHidden(); }));
}

TEST_F(ChartKeysTest, KeysAAndBPlaceTheCursorsAndTheTableShowsThem) {
  Live(1000);
  EXPECT_TRUE(panel->Measure1->isHidden()) << "hidden until a cursor is placed";
  const int chartWidth = panel->Chart1->width();
  chart.view().setBottom({0, 480});
  MovePointerTo(100.4);
  PressKey(panel->Chart1, Qt::Key_A);
  MovePointerTo(300.4);
  PressKey(panel->Chart1, Qt::Key_B);
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::A), 100);
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::B), 300);
  panel->refresh();
  EXPECT_TRUE(panel->Measure1->isVisible());
  EXPECT_TRUE(panel->MeasureView1->isChecked());
  // The values dock below the chart, which keeps its width; they float on their own too.
  const auto chartTop = [&] { return panel->Chart1->mapTo(panel, QPoint(0, 0)).y(); };
  ASSERT_TRUE(SpinUntil([&] { return panel->MeasureDock1->y() > chartTop(); }));
  EXPECT_EQ(panel->Chart1->width(), chartWidth);
  EXPECT_GE(panel->MeasureDock1->y(), chartTop() + panel->Chart1->height());
  panel->MeasureDock1->setFloating(true);
  EXPECT_TRUE(panel->MeasureDock1->isWindow());
  panel->MeasureDock1->setFloating(false);
  EXPECT_EQ(panel->Measure1->ATime->text(), QStringLiteral("отсчёт 100"));
  EXPECT_EQ(panel->Measure1->DeltaT->text(), QStringLiteral("0:00:12.500"));
  QTableWidget* table = panel->Measure1->MeasureTable1;
  ASSERT_EQ(table->rowCount(), kSeriesCount);
  EXPECT_EQ(table->verticalHeaderItem(0)->text(), QString::fromUtf8(kSeriesTable[0].title));
  const QString expected[] = {QStringLiteral("30300"), QStringLiteral("30100"),
                              QStringLiteral("30300"), QStringLiteral("200")};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(table->item(0, c)->text(), expected[c]) << c;
  // Both drawn across the plot, where nothing else draws a line.
  chart.view().setBottom({0, 480});
  const auto lineAt = [&](int64_t sample) {
    const QImage image = panel->Chart1->grab().toImage();
    const ChartGeometry g = ChartGeometry::For(panel->Chart1->rect(), chart);
    const QColor cursor = ChartColoursFor(panel->Chart1->palette()).cursor;
    // A line between pixel columns is drawn in one of the two.
    const double at = g.xToPixel(double(sample));
    int most = 0;
    for (const int x : {int(std::floor(at)), int(std::ceil(at))}) {
      int rows = 0;
      for (int y = g.plot.top(); y <= g.plot.bottom(); ++y)
        rows += image.pixelColor(x, y) == cursor;
      most = std::max(most, rows);
    }
    return most > g.plot.height() * 9 / 10;
  };
  EXPECT_TRUE(lineAt(100));
  EXPECT_TRUE(lineAt(300));
  EXPECT_FALSE(lineAt(200));

  // By key or menu a cursor goes where the pointer is, though the window moved under it since.
  MovePointerTo(200.4);
  chart.view().setBottom({100, 580});
  panel->Chart1->PlaceB1->trigger();
  EXPECT_EQ(chart.view().measureCursor(MeasureCursor::B), 300);
  chart.view().setBottom({0, 480});

  // A hidden series leaves the table; moved cursors and new data show at the next refresh.
  chart.view().setVisible(0, false);
  panel->Chart1->ClearAB1->trigger();
  panel->refresh();
  EXPECT_EQ(table->rowCount(), kSeriesCount - 1);
  EXPECT_EQ(panel->Measure1->ATime->text(), QStringLiteral("—"));
  EXPECT_TRUE(table->item(0, MeasurePanel::AtA)->text().isEmpty());
  EXPECT_FALSE(lineAt(100));
  EXPECT_EQ(table->item(0, MeasurePanel::AtCursor)->text(), QStringLiteral("30300"));
}

}  // namespace
}  // namespace kalven6
