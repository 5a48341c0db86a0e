// The chart's stacked view in a real main window, offscreen: panes fitted to what they show,
// folding, and the mouse in a pane acting on the one shared time window.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWheelEvent>

#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_painter.h"
#include "chart/qt/stacked_chart.h"
#include "shell/qt/main_form.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::SpinUntil;

constexpr int kAcceleration = PaneOf(PosSeries2);
constexpr int kMovement = PaneOf(PosSeries15);

class StackedChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    form = std::make_unique<TForm1>(LaunchOptions{});
    form->resize(1366, 768);
    form->show();
    panel = form->chartPanel();
    ASSERT_TRUE(panel);
    panel->StackedView->trigger();
    ASSERT_TRUE(panel->Chart1->isHidden());
    ASSERT_TRUE(SpinUntil([&] { return pane(kAcceleration)->width() > 300; }));
  }
  void TearDown() override {
    form->setClosePauseMs(0);
    form->close();
  }

  Chart& chart() { return panel->chart(); }
  ChartWidget* pane(int i) { return panel->Stacked->pane(i); }
  // Series at position p holds p * 1000 + k at sample k.
  void Fill(int n) {
    for (int k = 0; k < n; ++k) {
      SampleValues v{};
      for (int p = 0; p < kSeriesCount; ++p) v[p] = p * 1000.0 + k;
      chart().store().AppendSample(v, k * 62);
      chart().store().setSampleCount(chart().store().sampleCount() + 1);
    }
    chart().view().setBottom({0, 480});
    panel->refresh();
  }
  ChartGeometry Geometry(int i) {
    return ChartGeometry::For(pane(i)->rect(), chart(), pane(i)->shown());
  }
  QPointF At(int i, double x, double y) {
    const ChartGeometry g = Geometry(i);
    return {g.xToPixel(x), g.yToPixel(y)};
  }
  void Mouse(int i, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, pos, pane(i)->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(pane(i), &e);
  }
  void Show(int position, bool on) {
    panel->ChartListBox1->item(position)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    panel->refresh();
  }
  // Rows of the pane's plot, from its top, where column x of the drawn pane has `colour`.
  std::vector<int> RowsOf(int i, double x, QColor colour) {
    const QImage image = pane(i)->grab().toImage();
    const ChartGeometry g = Geometry(i);
    const int px = int(g.xToPixel(x));
    std::vector<int> rows;
    for (int y = g.plot.top(); y <= g.plot.bottom(); ++y)
      if (image.pixelColor(px, y) == colour) rows.push_back(y - g.plot.top());
    return rows;
  }

  std::unique_ptr<TForm1> form;
  ChartPanel* panel = nullptr;
};

TEST_F(StackedChartTest, PanesFitTheVisibleDataAndEmptyOnesFold) {
  Fill(1000);
  // Acceleration holds S2-S4 and S6-S8 (3000-9000 + k); the pane spans them alone.
  // Window 0-480 draws samples 0-481, with a margin of a twentieth of the span.
  AxisRange left = pane(kAcceleration)->shown().left;
  EXPECT_DOUBLE_EQ(left.min, 3000 - 6481 * kPaneMarginShare);
  EXPECT_DOUBLE_EQ(left.max, 9481 + 6481 * kPaneMarginShare);
  // S8 (olive, like S4 but 3 pixels wide) is drawn near the top of the pane.
  const int height = Geometry(kAcceleration).plot.height();
  std::vector<int> olive = RowsOf(kAcceleration, 470, QColor(128, 128, 0));
  ASSERT_FALSE(olive.empty());
  EXPECT_LT(olive.front(), height / 8);

  Show(PosSeries8, false);  // its pane refits to S7 (8000 + k); S4 is the top olive line now
  left = pane(kAcceleration)->shown().left;
  EXPECT_DOUBLE_EQ(left.max, 8481 + 5481 * kPaneMarginShare);
  olive = RowsOf(kAcceleration, 470, QColor(128, 128, 0));
  ASSERT_FALSE(olive.empty());
  EXPECT_GT(olive.front(), height / 4);

  // Only the lowest pane shown carries the time texts; without S15 the movement pane folds.
  EXPECT_TRUE(pane(kMovement)->shown().timeTexts);
  EXPECT_FALSE(pane(kAcceleration)->shown().timeTexts);
  Show(PosSeries15, false);
  ASSERT_TRUE(SpinUntil([&] { return pane(kMovement)->isHidden(); }));
  EXPECT_TRUE(pane(kAcceleration)->shown().timeTexts);
  Show(PosSeries15, true);
  EXPECT_FALSE(pane(kMovement)->isHidden());

  panel->StackedView->trigger();  // back to the single chart
  EXPECT_FALSE(panel->Chart1->isHidden());
  EXPECT_TRUE(panel->Stacked->isHidden());
}

TEST_F(StackedChartTest, CursorZoomAndWheelInAPaneMoveTheSharedWindow) {
  Fill(1000);
  const AxisRange singleLeft = chart().view().left();
  Mouse(kAcceleration, QEvent::MouseMove, At(kAcceleration, 100.5, 5000), Qt::NoButton,
        Qt::NoButton);
  EXPECT_NEAR(chart().view().cursor().XValue, 100.5, 1);
  EXPECT_TRUE(panel->Label20->text().startsWith(QStringLiteral("Х=100 ")));

  // Even in "ZoomXY" a pane's drag zooms time only; every pane then shows that window.
  panel->RadioGroup2Buttons->button(int(CursorMode::ZoomXY))->click();
  const QPointF from = At(0, 100, 1000), to = At(0, 300, 800);
  Mouse(0, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Mouse(0, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Mouse(0, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  EXPECT_NEAR(chart().view().bottom().min, 100, 1);
  EXPECT_NEAR(chart().view().bottom().max, 300, 1);
  EXPECT_EQ(chart().view().left(), singleLeft);
  for (int i = 0; i < kPaneCount; ++i) EXPECT_EQ(Geometry(i).bottom, chart().view().bottom());
  // The refitted pane follows the zoomed window, where S8 ends near 9301.
  EXPECT_LT(pane(kAcceleration)->shown().left.max, 9700);  // 9805 over samples 0-480

  const QPointF mid = Geometry(kMovement).plot.center();
  QWheelEvent wheel(mid, pane(kMovement)->mapToGlobal(mid), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  const AxisRange before = chart().view().bottom();
  QCoreApplication::sendEvent(pane(kMovement), &wheel);
  EXPECT_NE(chart().view().bottom(), before);
  EXPECT_EQ(panel->ChartScrollBar1->value(), int(chart().view().bottom().min));
}

}  // namespace
}  // namespace kalven6
