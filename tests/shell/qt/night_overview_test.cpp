// The night overview under the chart in a real main window, offscreen: a click centres the chart's
// window on the time under it, the frame follows the chart, the menu item hides and shows it (and
// is remembered), and the settings dialog sets the rest thresholds and names the positions the
// tooltip tells.
#include "chart/qt/night_overview.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <cmath>

#include "chart/qt/chart_controls.h"
#include "chart/qt/night_review_dialog.h"
#include "chart/qt/night_review_store.h"
#include "chart/time_window.h"
#include "shell/qt/main_form.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::SpinUntil;

constexpr int64_t kSamples = 120 * kEpochSlots;  // an hour: 120 epochs
constexpr double kWindow = 10 * kEpochSlots;     // five minutes

class NightOverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    form = std::make_unique<TForm1>(LaunchOptions{});
    form->resize(1366, 768);
    form->show();
    panel = form->chartPanel();
    overview = panel->Overview1;
    ASSERT_TRUE(SpinUntil([&] { return overview->isVisible() && overview->width() > 300; }));
    // Lying on the device's +Z side the whole hour, no movement.
    SampleValues v{};
    v.fill(SeriesOffset);
    v[PosSeries8] = SeriesOffset + 8000;
    Store().BeginSegment(std::nullopt);
    for (int64_t k = 0; k < kSamples; ++k) Store().AppendSample(v, int32_t(k * 62));
    Store().setSampleCount(int32_t(kSamples));
    SetTimeWindow(panel->chart(), 0, kWindow);
    panel->refresh();
  }
  void TearDown() override {
    form->setClosePauseMs(0);
    form->close();
  }

  SeriesStore& Store() { return panel->chart().store(); }
  const AxisRange& Bottom() { return panel->chart().view().bottom(); }
  // The overview's column of sample `sample` (no gaps: slot = sample).
  double ColumnOf(double sample) {
    const QRectF area = overview->epochsArea();
    return area.left() + sample / double(kSamples) * area.width();
  }
  void Press(double x) {
    const QPointF at(x, overview->height() / 2.0);
    QMouseEvent e(QEvent::MouseButtonPress, at, overview->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(overview, &e);
  }

  std::unique_ptr<TForm1> form;
  ChartPanel* panel = nullptr;
  NightOverview* overview = nullptr;
};

TEST_F(NightOverviewTest, ClickCentresTheChartThereAndTheFrameFollows) {
  ASSERT_EQ(overview->epochs().epochs().epochs().size(), 120u);
  std::optional<QRectF> frame = overview->frameRect();
  ASSERT_TRUE(frame);
  EXPECT_NEAR(frame->left(), ColumnOf(0), 1.0);
  EXPECT_NEAR(frame->right(), ColumnOf(kWindow), 1.0);

  // 40 minutes in: the window keeps its five minutes and stops following the newest sample.
  const double target = 40 * 60 * 16;
  Press(ColumnOf(target));
  EXPECT_NEAR((Bottom().min + Bottom().max) / 2, target, 2.0);
  EXPECT_DOUBLE_EQ(Bottom().max - Bottom().min, kWindow);
  EXPECT_TRUE(panel->chart().view().followPaused());
  frame = overview->frameRect();
  ASSERT_TRUE(frame);
  EXPECT_NEAR(frame->center().x(), ColumnOf(target), 1.0);

  // Moved by the chart's own scroll bar, the frame goes with it.
  panel->ChartScrollBar1->setValue(int(kSamples - kWindow));
  panel->refresh();
  EXPECT_NEAR(overview->frameRect()->right(), ColumnOf(kSamples), 1.0);
  // A click at the end reaches the newest sample again: following resumes.
  Press(ColumnOf(kSamples) - 0.5);
  EXPECT_DOUBLE_EQ(Bottom().max, double(kSamples));
  EXPECT_FALSE(panel->chart().view().followPaused());
}

TEST_F(NightOverviewTest, MenuItemHidesAndShowsItAndIsRemembered) {
  ASSERT_TRUE(panel->NightOverview1->isChecked());
  panel->NightOverview1->trigger();
  EXPECT_TRUE(overview->isHidden());
  EXPECT_FALSE(LoadOverviewShown());
  // Hidden, it follows nothing; shown again, it catches up at once.
  const int renders = overview->renderCount();
  SetTimeWindow(panel->chart(), kWindow, 2 * kWindow);
  panel->refresh();
  EXPECT_EQ(overview->renderCount(), renders);
  panel->NightOverview1->trigger();
  EXPECT_TRUE(overview->isVisible());
  EXPECT_TRUE(LoadOverviewShown());
  EXPECT_NEAR(overview->frameRect()->left(), ColumnOf(kWindow), 1.0);
}

TEST_F(NightOverviewTest, SettingsNameThePositionsAndAreKept) {
  const double x = ColumnOf(kSamples / 2);
  EXPECT_TRUE(overview->epochText(x).contains(QStringLiteral("+Z")));
  panel->NightReview1->trigger();
  auto* dialog = form->findChild<NightReviewDialog*>();
  ASSERT_TRUE(dialog);
  dialog->PositionEdits[size_t(BodyPosition::PlusZ)]->setText(QStringLiteral("на спине"));
  dialog->AngleEdit->setValue(2.5);
  dialog->MinutesEdit->setValue(10);
  dialog->accept();
  EXPECT_EQ(overview->epochs().epochs().settings(), (InactivitySettings{2.5, 600}));
  EXPECT_EQ(LoadNightReviewSettings().positionNames[size_t(BodyPosition::PlusZ)], "на спине");
  EXPECT_EQ(overview->settings(), LoadNightReviewSettings());
  EXPECT_TRUE(overview->epochText(x).contains(QStringLiteral("на спине (+Z)")))
      << overview->epochText(x).toStdString();
  SaveNightReviewSettings({});
}

}  // namespace
}  // namespace kalven6
