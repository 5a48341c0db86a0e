// The night overview under the chart in a real main window, offscreen: a click centres the chart's
// window on the time under it, the frame follows the chart, live samples grow it, the menu item
// hides and shows it (and is remembered), and the settings dialog sets the rest thresholds, the
// REM threshold and names the positions the tooltip tells. The hypnogram row shows the night
// scored, a click on a REM episode brings it into the chart, and live samples are scored at most
// once per interval of the overview's clock.
#include "chart/qt/night_overview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <cmath>
#include <set>

#include "base/clock.h"
#include "chart/qt/chart_colours.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/hypnogram_painter.h"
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
// The first ten minutes the wearer turns between +X and +Z every five seconds (awake, before the
// sleep period); then lies still on +Z, the REM indicator at 10 but 100 in epochs 80-89 (REM).
constexpr int64_t kTurningEpochs = 20;
constexpr int64_t kRemFirst = 80, kRemEnd = 90;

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
    SampleValues v{};
    v.fill(SeriesOffset);
    v[PosSeries15] = 0;
    Store().BeginSegment(std::nullopt);
    for (int64_t k = 0; k < kSamples; ++k) {
      const int64_t epoch = k / kEpochSlots;
      const bool onX = epoch < kTurningEpochs && k / 80 % 2 == 1;
      v[PosSeries6] = SeriesOffset + (onX ? 8000 : 0);
      v[PosSeries8] = SeriesOffset + (onX ? 0 : 8000);
      v[PosSeries12] = epoch >= kRemFirst && epoch < kRemEnd ? 100 : 10;
      Store().AppendSample(v, int32_t(k * 62));
    }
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
  void Press(double x, std::optional<double> y = std::nullopt) {
    const QPointF at(x, y.value_or(overview->height() / 2.0));
    QMouseEvent e(QEvent::MouseButtonPress, at, overview->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(overview, &e);
  }

  // Pixels of the chart's text colour (the bracket's) in column x of the hypnogram's row.
  int TextPixels(const QImage& image, int x) {
    const QRgb text = ChartColoursFor(overview->palette()).text.rgb();
    const QRectF row = overview->hypnogramArea();
    int n = 0;
    for (int y = int(row.top()) + 1; y < int(row.bottom()) - 1; ++y)
      n += image.pixel(x, y) == text ? 1 : 0;
    return n;
  }
  // The shades of the three states in column x of the hypnogram's row.
  std::set<EpochState> StatesIn(const QImage& image, int x) {
    std::set<EpochState> found;
    const QRectF row = overview->hypnogramArea();
    for (int y = int(row.top()); y < int(row.bottom()); ++y)
      for (EpochState s : {EpochState::Wake, EpochState::Sleep, EpochState::Rem})
        if (image.pixel(x, y) == HypnogramColour(s).rgb()) found.insert(s);
    return found;
  }
  int ColumnOfEpoch(double epoch) { return int(ColumnOf(epoch * kEpochSlots)); }

  ManualClock clock;  // outlives the window that reads it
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

TEST_F(NightOverviewTest, GrowsWithLiveSamplesAndPaintsOnlyWhatChanged) {
  const int renders = overview->renderCount();
  panel->refresh();
  EXPECT_EQ(overview->renderCount(), renders) << "nothing changed";
  SampleValues v{};
  v.fill(SeriesOffset);
  for (int k = 0; k < 20; ++k) Store().AppendSample(v, 0);
  Store().setSampleCount(int32_t(kSamples + 20));
  panel->refresh();
  const std::vector<Epoch>& epochs = overview->epochs().epochs().epochs();
  ASSERT_EQ(epochs.size(), 121u);
  EXPECT_EQ(epochs.back().samples, 20);
  EXPECT_EQ(overview->renderCount(), renders + 1) << "a new epoch paints at once";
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

TEST_F(NightOverviewTest, HypnogramShowsTheScoredNightWithItsSleepPeriodBracketed) {
  overview->setClock(clock);  // no live samples on it: the score is final
  panel->refresh();
  const NightScore& score = overview->score();
  ASSERT_TRUE(score.period);
  EXPECT_GE(score.period->firstEpoch, kTurningEpochs);
  EXPECT_EQ(score.period->endEpoch, 120);
  ASSERT_EQ(score.remEpisodes, (std::vector<EpochRange>{{kRemFirst, kRemEnd}}));
  EXPECT_FALSE(overview->provisional());

  SetTimeWindow(panel->chart(), 0, kEpochSlots);  // the frame out of the way
  panel->refresh();
  const QImage image = overview->grab().toImage();
  ASSERT_EQ(image.size(), overview->size());
  struct Row {
    double epoch;
    EpochState state;
  };
  for (const Row& row :
       {Row{10.5, EpochState::Wake}, Row{50.5, EpochState::Sleep}, Row{85.5, EpochState::Rem}}) {
    SCOPED_TRACE(row.epoch);
    EXPECT_EQ(StatesIn(image, ColumnOfEpoch(row.epoch)), std::set<EpochState>{row.state});
    EXPECT_TRUE(
        overview->epochText(ColumnOfEpoch(row.epoch)).contains(QStringLiteral("Состояние: ")))
        << overview->epochText(ColumnOfEpoch(row.epoch)).toStdString();
  }
  // The bracket: along the top of the sleep period, not before it, and down at its start.
  EXPECT_GT(TextPixels(image, ColumnOfEpoch(50.5)), 0);
  EXPECT_EQ(TextPixels(image, ColumnOfEpoch(10.5)), 0);
  const int start = ColumnOfEpoch(double(score.period->firstEpoch));
  EXPECT_GT(std::max({TextPixels(image, start - 1), TextPixels(image, start),
                      TextPixels(image, start + 1)}),
            overview->hypnogramArea().height() / 2);
}

TEST_F(NightOverviewTest, ClickOnARemEpisodeBringsItIntoTheChart) {
  ASSERT_EQ(overview->score().remEpisodes.size(), 1u);
  const double y = overview->hypnogramArea().center().y();
  // Near the episode's end, its start comes to the window's left (the window holds it whole).
  Press(ColumnOfEpoch(kRemEnd - 0.5), y);
  EXPECT_NEAR(Bottom().min, kRemFirst * kEpochSlots, 2.0);
  EXPECT_NEAR(Bottom().max, kRemEnd * kEpochSlots, 2.0);
  // Away from the episode, a click on the row centres the window there, as anywhere.
  Press(ColumnOf(50 * kEpochSlots), y);
  EXPECT_NEAR((Bottom().min + Bottom().max) / 2, 50 * kEpochSlots, 2.0);
}

TEST_F(NightOverviewTest, LiveSamplesAreScoredOncePerIntervalAndProvisionalMeanwhile) {
  overview->setClock(clock);
  panel->refresh();
  const int scored = overview->scoreCount();
  EXPECT_FALSE(overview->provisional());
  SampleValues v{};
  v.fill(SeriesOffset);
  v[PosSeries8] = SeriesOffset + 8000;
  const auto append = [&](int n) {
    for (int k = 0; k < n; ++k) Store().AppendSample(v, 0);
    Store().setSampleCount(int32_t(Store().series(PosSeries8).count()));
    panel->refresh();
  };
  append(kEpochSlots);
  EXPECT_EQ(overview->epochs().epochs().epochs().size(), 121u);
  EXPECT_EQ(overview->scoreCount(), scored) << "scored in the sample path";
  EXPECT_TRUE(overview->provisional());
  EXPECT_TRUE(overview->epochText(ColumnOfEpoch(100)).contains(QStringLiteral("предварительно")));
  clock.advance(kLiveScoringIntervalMs - 1);
  append(20);
  EXPECT_EQ(overview->scoreCount(), scored);
  EXPECT_EQ(overview->score().states.size(), 120u);
  clock.advance(1);
  panel->refresh();
  EXPECT_EQ(overview->scoreCount(), scored + 1);
  EXPECT_EQ(overview->score().states.size(), 122u);
  EXPECT_TRUE(overview->provisional()) << "samples still arrive";
  // Once the samples stop, the newest are scored without waiting for the interval: the sleep
  // period is final.
  append(20);
  clock.advance(kOverviewLiveMs - 1);
  panel->refresh();
  EXPECT_EQ(overview->scoreCount(), scored + 1);
  clock.advance(1);
  panel->refresh();
  EXPECT_EQ(overview->scoreCount(), scored + 2);
  EXPECT_EQ(overview->score().states.size(), overview->epochs().epochs().epochs().size());
  EXPECT_FALSE(overview->provisional());
  clock.advance(kLiveScoringIntervalMs);
  panel->refresh();
  EXPECT_EQ(overview->scoreCount(), scored + 2) << "nothing new to score";
}

TEST_F(NightOverviewTest, RemThresholdIsAutomaticOrGivenAndKept) {
  EXPECT_TRUE(overview->score().remThresholdAutomatic);
  EXPECT_EQ(overview->score().remThreshold, 16.0);  // 1.6 × the median REM mean in sleep
  panel->NightReview1->trigger();
  auto* dialog = form->findChild<NightReviewDialog*>();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->RemAutoBox->isChecked());
  EXPECT_FALSE(dialog->RemThresholdEdit->isEnabled());
  dialog->RemAutoBox->setChecked(false);
  EXPECT_TRUE(dialog->RemThresholdEdit->isEnabled());
  dialog->RemThresholdEdit->setValue(150.5);  // above every epoch: no REM
  dialog->accept();
  EXPECT_EQ(LoadNightReviewSettings().remThreshold, 150.5);
  EXPECT_EQ(overview->score().remThreshold, 150.5);
  EXPECT_TRUE(overview->score().remEpisodes.empty()) << "scored again at once";

  panel->NightReview1->trigger();
  for (NightReviewDialog* open : form->findChildren<NightReviewDialog*>())
    if (open->isVisible()) dialog = open;
  EXPECT_FALSE(dialog->RemAutoBox->isChecked());
  EXPECT_EQ(dialog->RemThresholdEdit->value(), 150.5);
  dialog->RemAutoBox->setChecked(true);
  dialog->accept();
  EXPECT_EQ(LoadNightReviewSettings().remThreshold, std::nullopt);
  EXPECT_EQ(overview->score().remEpisodes.size(), 1u);
  SaveNightReviewSettings({});
}

}  // namespace
}  // namespace kalven6
