// The re-filter buttons offscreen over a chart, with the live chain's filter bank.
#include "chart/qt/refilter_panel.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <vector>

#include "chart/chart_fixture.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

// Drives a re-filter panel by clicks and key events over a fixture chart, then checks the chart's
// series, its undo history and what the panel's two callbacks recorded. Short fills finish inside
// the click, so their results are read at once. Runs with a small slice size go on from the event
// loop, and those tests must spin until the panel is no longer busy before they compare results.
// Expected counts start from the points that Fill puts in each series, so a sum such as 5 + 4
// means the command appended.
class RefilterPanelTest : public testing::ChartFixture {
 protected:
  QApplication& app = testing::TestApplication();  // before any widget
  FilterBank bank;
  std::vector<QString> statuses;
  std::vector<bool> holds;
  // Declared last so that the bank and both vectors exist before the panel and outlive it; the
  // callbacks write into those vectors through `this`.
  RefilterPanel panel{chart, bank, [this](const QString& text) { statuses.push_back(text); },
                      [this](bool held) { holds.push_back(held); }};
};

TEST_F(RefilterPanelTest, ControlsCarryTheirCaptions) {
  struct Control {
    QPushButton* button;
    const char* name;
    const char* caption;
  };
  const Control controls[] = {
      {panel.Button42, "Button42", "ADD"},           {panel.Button43, "Button43", "Clear"},
      {panel.Button44, "Button44", "FILTR"},         {panel.Button46, "Button46", "S10 (from S16)"},
      {panel.Button47, "Button47", "Filtr_lin S14"}, {panel.Button11, "Button11", "Init Filtr ARU"},
      {panel.Button12, "Button12", "Button12"},      {panel.Button17, "Button17", "Button17"},
      {panel.Button26, "Button26", "Button26"}};
  for (const Control& c : controls) {
    EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.button->objectName(), QString::fromUtf8(c.name));
  }
  EXPECT_EQ(panel.CheckBox3->text(), QStringLiteral("Init Filtr VCNL"));
  EXPECT_EQ(panel.SpinEdit3->minimum(), 1);
  EXPECT_EQ(panel.SpinEdit3->maximum(), 10000);
  EXPECT_EQ(panel.SpinEdit3->value(), 1);
}

TEST_F(RefilterPanelTest, IdleControlsChangeNothing) {
  Fill(6);
  // The revision is taken after Fill, so only a change made by the clicks could move it.
  const uint64_t revision = chart.store().dataRevision();
  for (QPushButton* b : {panel.Button11, panel.Button12, panel.Button17, panel.Button26})
    b->click();
  panel.CheckBox3->click();
  EXPECT_EQ(chart.store().dataRevision(), revision);
  EXPECT_TRUE(holds.empty());
}

TEST_F(RefilterPanelTest, ButtonsRunTheirCommands) {
  Fill(5);
  panel.Button46->click();
  // Four points, not 5 + 4: this command replaces the series, while the next one appends to its
  // own.
  EXPECT_EQ(chart.store().series(PosSeries9).count(), 4u);
  panel.Button47->click();
  EXPECT_EQ(chart.store().series(PosSeries12).count(), 5u + 4u);
  panel.Button42->click();
  EXPECT_EQ(chart.store().series(PosSeries11).count(), 5u + 25000u);
  panel.Button43->click();
  EXPECT_EQ(chart.store().series(PosSeries16).count(), 0u);
  // Clear empties the series but leaves the data length at the 5 that were filled.
  EXPECT_EQ(state.GlobalDataLen, 5);
  EXPECT_TRUE(statuses.empty());
  // Four clicks give only two hold and release pairs, so not every command reports a hold.
  EXPECT_EQ(holds, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RefilterPanelTest, SpinEdit3ThereAndBackRunsFiltrTwice) {
  Fill(5);
  // The box starts at 1, and Qt signals only a changed value, so it has to leave 1 before setting
  // 1 can run anything. Each change appends 4 points: 5 + 4 + 4 = 13.
  panel.SpinEdit3->setValue(2);
  panel.SpinEdit3->setValue(1);
  EXPECT_EQ(chart.store().series(PosSeries9).count(), 5u + 4u + 4u);
  EXPECT_EQ(chart.store().series(PosSeries13).count(), 0u);
  EXPECT_EQ(chart.store().series(PosSeries1).count(), 0u);
}

// A number typed beyond the range becomes the nearest limit instead of the keystroke being lost;
// every change of the value runs "FILTR" (2, 20, 200, 2000, then 10000 for "20000").
TEST_F(RefilterPanelTest, SpinEdit3ClampsATypedNumberToItsRange) {
  Fill(5);
  panel.SpinEdit3->selectAll();
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  // Emptying the text runs nothing: the final count, 5 + 5 * 4 = 25, has room for the five typed
  // digits only.
  QCoreApplication::sendEvent(panel.SpinEdit3, &erase);
  for (const QChar ch : QStringLiteral("20000")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(panel.SpinEdit3, &key);
  }
  EXPECT_EQ(panel.SpinEdit3->text(), QStringLiteral("10000"));
  EXPECT_EQ(panel.SpinEdit3->value(), 10000);
  EXPECT_EQ(chart.store().series(PosSeries9).count(), 5u + 5u * 4u);
}

TEST_F(RefilterPanelTest, AMissingSourcePointIsShownInWords) {
  Fill(5);
  chart.store().editSeries(PosSeries8).clear();
  // With a single source point left, the run adds one output, then stops at the missing second
  // point; the output already made stays.
  chart.store().editSeries(PosSeries8).append(40000);
  panel.Button44->click();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].toStdString(), OutOfRangeText(1, 1));
  EXPECT_EQ(chart.store().series(PosSeries9).count(), 5u + 1u);
}

TEST_F(RefilterPanelTest, ALongRunGoesInSlicesWithProgressAndQueuesTheNextCommand) {
  Fill(1000);
  SampleCount otherCount;
  Chart other(otherCount);
  testing::CopyPoints(chart, other);
  // The reference run gets its own bank and the same command order, so its filters share nothing
  // with the panel's.
  FilterBank otherBank;
  Refilter(other.store(), otherBank, RefilterCommand::LinS14);
  Refilter(other.store(), otherBank, RefilterCommand::HiPassS10);

  panel.setSlicePoints(100);
  // A child widget reports itself visible only when its parent is shown, which the progress check
  // needs.
  panel.show();
  panel.Button47->click();
  panel.Button46->click();
  EXPECT_TRUE(panel.busy());
  EXPECT_TRUE(panel.RefilterProgress->isVisible());
  EXPECT_FALSE(panel.Button42->isEnabled());
  EXPECT_FALSE(panel.Button43->isEnabled()) << "Clear would empty the source under the run";
  EXPECT_EQ(chart.store().series(PosSeries9).count(), 1000u) << "the second command waits its turn";
  ASSERT_TRUE(testing::SpinUntil([&] { return !panel.busy(); }));
  EXPECT_FALSE(panel.RefilterProgress->isVisible());
  EXPECT_TRUE(panel.Button43->isEnabled());
  // One hold spans both queued runs; it isn't released between them.
  EXPECT_EQ(holds, (std::vector<bool>{true, false}));
  for (int p : {int(PosSeries12), int(PosSeries9)}) {
    // Counts must match first, so that the loop below never reads past the end of the shorter
    // series.
    ASSERT_EQ(chart.store().series(p).count(), other.store().series(p).count());
    for (size_t i = 0; i < other.store().series(p).count(); ++i)
      ASSERT_EQ(chart.store().series(p).y(i), other.store().series(p).y(i))
          << kSeriesTable[p].name << " " << i;
  }
}

// Each queued command run in slices is one step of the undo history, named by its button.
TEST_F(RefilterPanelTest, EachSlicedCommandIsOneUndoStep) {
  Fill(1000);
  SampleCount beforeCount, afterFirstCount;
  Chart before(beforeCount), afterFirst(afterFirstCount);
  testing::CopyPoints(chart, before);
  panel.setSlicePoints(100);
  panel.Button47->click();
  // The wait keeps the copy below from catching a half-finished run, and lets the next command
  // start by itself rather than queue.
  ASSERT_TRUE(testing::SpinUntil([&] { return !panel.busy(); }));
  testing::CopyPoints(chart, afterFirst);
  panel.Button46->click();
  ASSERT_TRUE(testing::SpinUntil([&] { return !panel.busy(); }));
  panel.Button42->click();

  const auto same = [this](const Chart& copy) {
    for (int p = 0; p < kSeriesCount; ++p) {
      const ChartSeries& s = chart.store().series(p);
      if (s.count() != copy.store().series(p).count()) return false;
      for (size_t i = 0; i < s.count(); ++i)
        if (s.y(i) != copy.store().series(p).y(i)) return false;
    }
    return true;
  };
  EXPECT_EQ(chart.history().undoName(), "ADD");
  ASSERT_TRUE(chart.history().undo());
  EXPECT_EQ(chart.history().undoName(), "S10 (from S16)");
  ASSERT_TRUE(chart.history().undo());
  // Two undos take back ADD and then S10, leaving the chart as it was copied after the first
  // command; the third returns it to the filled state.
  EXPECT_TRUE(same(afterFirst));
  EXPECT_EQ(chart.history().undoName(), "Filtr_lin S14");
  ASSERT_TRUE(chart.history().undo());
  EXPECT_TRUE(same(before));
}

}  // namespace
}  // namespace kalven6
