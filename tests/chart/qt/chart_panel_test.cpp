// The chart column of a real main window, offscreen: mouse and wheel events sent to `Chart1`,
// clicks on its controls, and the core state checked afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QWheelEvent>
#include <cmath>

#include "chart/interaction.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_painter.h"
#include "chart/qt/legend_icon.h"
#include "connection/qt/connection_panel.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "support/qt/key_press.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::SpinUntil;

// Fixture that runs the whole main form and drives its chart panel. Fill puts samples with known
// values into the store without moving the window, At turns chart coordinates into pixels, and
// Mouse, Drag and Wheel send Qt events straight to Chart1, so the handlers have finished when they
// return. What depends on timers or the event loop, such as layout, focus and playback ticks, has
// to be waited for with SpinUntil.
class ChartPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    form = std::make_unique<TForm1>(LaunchOptions{});
    form->show();
    panel = form->chartPanel();
    ASSERT_TRUE(panel);
    // Until the layout has given the chart its real width, pixel positions computed by At would
    // not hold for the rest of the test.
    ASSERT_TRUE(SpinUntil([&] { return panel->Chart1->width() > 300; }));
  }
  void TearDown() override {
    // The pause has to be set to zero before close() for it to apply to this closing.
    form->setClosePauseMs(0);
    form->close();
  }

  Chart& chart() { return panel->chart(); }
  // n live-like samples: Series16 = 1000 + k, acceleration series 30000 + k.
  void Fill(int n) {
    for (int k = 0; k < n; ++k) {
      SampleValues v{};
      v.fill(30000.0 + k);
      v[PosSeries16] = 1000.0 + k;
      chart().store().AppendSample(v, k * 62);
      // Appending does not raise the sample count by itself, so it is raised here once the values
      // are in place. FollowNewest is not called, which leaves the window where the test puts it.
      chart().store().setSampleCount(chart().store().sampleCount() + 1);
    }
  }
  // Uses the view as it is at the moment of the call: after a zoom or a shift the same chart point
  // lies at another pixel, so positions have to be computed again.
  QPointF At(double x, double y) {
    const ChartGeometry g = ChartGeometry::For(panel->Chart1->rect(), chart());
    return {g.xToPixel(x), g.yToPixel(y)};
  }
  // `button` is the one that caused the event and `held` the ones down after it: a move has no
  // causing button, and a release no longer lists the released one.
  void Mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, pos, panel->Chart1->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->Chart1, &e);
  }
  // Both ends are pixels fixed by the caller before the press, so they stay put even if the view
  // changes during the drag.
  void Drag(QPointF from, QPointF to, Qt::MouseButton button) {
    Mouse(QEvent::MouseButtonPress, from, button, button);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, button);
    Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
  }
  // A delta of 120 is one notch of a standard wheel, positive away from the user.
  void Wheel(int delta) {
    const QPointF pos(200, 200);
    QWheelEvent e(pos, panel->Chart1->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panel->Chart1, &e);
  }

  std::unique_ptr<TForm1> form;
  ChartPanel* panel = nullptr;
};

TEST_F(ChartPanelTest, MouseMoveShowsTheReadoutAndNothingBeyondTheData) {
  Fill(1000);
  chart().view().setBottom({0, 480});
  // Position 100.5 is read as sample 100, whose values from Fill are 1000 + 100 and 30000 + 100.
  Mouse(QEvent::MouseMove, At(100.5, 20000), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(panel->Label20->text().startsWith(QStringLiteral("Х=100 Y=")));
  EXPECT_EQ(panel->Label21->text(), QStringLiteral("VCNL=1100"));
  EXPECT_EQ(panel->Label22->text(), QStringLiteral("ACC X=30100"));
  // The sample's time from the store's one mapping (the live clock dates the filled samples).
  EXPECT_EQ(panel->Label25->text(), QString::fromStdString(chart().store().clockText(100)));

  chart()
      .store()
      .editSeries(PosSeries3)
      .clear();  // a point that does not exist: no box, labels stay
  Mouse(QEvent::MouseMove, At(200.5, 20000), Qt::NoButton, Qt::NoButton);
  // The position still moves on to 200, while the VCNL label keeps 1100 instead of sample 200's
  // 1200: one missing point holds back the values.
  EXPECT_TRUE(panel->Label20->text().startsWith(QStringLiteral("Х=200 ")));
  EXPECT_EQ(panel->Label21->text(), QStringLiteral("VCNL=1100"));
  EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(ChartPanelTest, WheelScrollsTwentySamples) {
  Fill(590);
  chart().view().setBottom({0, 480});
  Wheel(120);
  // The two ends are limited to the data separately, so the window narrows at an edge: [-20, 460]
  // becomes [0, 460], and below [120, 600] becomes [120, 590] with 590 samples.
  EXPECT_EQ(chart().view().bottom(), (AxisRange{0, 460}));
  chart().view().setBottom({100, 580});
  Wheel(-120);
  EXPECT_EQ(chart().view().bottom(), (AxisRange{120, 590}));
  EXPECT_EQ(panel->ChartScrollBar1->value(), 120);
}

TEST_F(ChartPanelTest, LeftDragZoomsAndDragBackUndoes) {
  Fill(1000);
  chart().view().setBottom({0, 480});
  const QPointF from = At(100, 30000), to = At(300, 10000);
  Drag(from, to, Qt::LeftButton);
  const ChartGeometry g = ChartGeometry::For(panel->Chart1->rect(), chart());
  EXPECT_NEAR(chart().view().bottom().min, 100, 0.5);
  EXPECT_NEAR(chart().view().bottom().max, 300, 0.5);
  EXPECT_EQ(chart().view().left(),
            (AxisRange{0, ChartView::kLeftAxisStartMax}));  // "ZoomX": X only
  // This drag runs from right to left, and that direction restores the range from before the zoom.
  Drag(g.plot.center() + QPointF(50, 0), g.plot.center() - QPointF(50, 0), Qt::LeftButton);
  EXPECT_EQ(chart().view().bottom(), (AxisRange{0, 480}));
}

TEST_F(ChartPanelTest, ZoomStopsAtThePlotEdgeWhenDraggedBeyondIt) {
  Fill(1000);
  chart().view().setBottom({0, 480});
  panel->RadioGroup2Buttons->button(int(CursorMode::ZoomXY))->click();
  const QSize size = panel->Chart1->size();
  // The release lies right of and below the plot, so those two ends come out as the exact limits
  // 480 and 0, while the ends set by the press need a tolerance for pixel rounding.
  Drag(At(100, 30000), QPointF(size.width() + 500, size.height() + 500), Qt::LeftButton);
  EXPECT_NEAR(chart().view().bottom().min, 100, 0.5);
  EXPECT_EQ(chart().view().bottom().max, 480);
  EXPECT_EQ(chart().view().left().min, 0);
  EXPECT_NEAR(chart().view().left().max, 30000, 200);
}

TEST_F(ChartPanelTest, MoveModeDragsTheSelectedSeries) {
  Fill(10);
  chart().view().setBottom({0, 480});
  panel->RadioGroup2Buttons->button(int(CursorMode::Move))->click();
  panel->ChartListBox1->setCurrentRow(PosSeries16);
  const QPointF press = At(5, 30000);
  const QPointF release = At(5, 31000);
  Drag(press, release, Qt::LeftButton);
  // The drag shifts the series by this same whole-unit difference, so the cursor value is
  // truncated here as well; with the fraction kept, the exact comparison below could fail.
  // Dragging up by 1000 gives d near -1000, and the value 1003 becomes about 2003.
  const double d = chart().view().cursorYAtPress() - int32_t(chart().view().cursor().YValue);
  EXPECT_NEAR(d, -1000, 70);  // within a pixel of the drag
  EXPECT_EQ(chart().store().series(PosSeries16).y(3), 1003.0 - d);
  EXPECT_EQ(chart().store().series(PosSeries13).y(3), 30003.0);
  EXPECT_EQ(chart().view().bottom(), (AxisRange{0, 480}));  // no zoom in "Move"
}

// A "Move" drag and a click on "Симуляция" are taken back by Ctrl+Z and done again by
// Ctrl+Shift+Z, step by step, and the Edit menu names the step.
TEST_F(ChartPanelTest, UndoAndRedoFromTheKeysAndTheEditMenu) {
  Fill(10);
  chart().view().setBottom({0, 480});
  const SeriesPart before = chart().store().series(PosSeries16).part(0, 10);
  panel->RadioGroup2Buttons->button(int(CursorMode::Move))->click();
  panel->ChartListBox1->setCurrentRow(PosSeries16);
  Drag(At(5, 30000), At(5, 31000), Qt::LeftButton);
  const SeriesPart moved = chart().store().series(PosSeries16).part(0, 10);
  // Guards the later comparisons: if the drag had changed nothing, undoing it would prove nothing.
  ASSERT_NE(moved, before);
  auto* simulator = form->findChild<QAbstractButton*>(QStringLiteral("Button23"));
  ASSERT_TRUE(simulator);
  simulator->click();
  ASSERT_EQ(chart().store().series(PosSeries16).count(), 460u);
  panel->refresh();
  auto* edit = form->findChild<QMenu*>(QStringLiteral("Edit1"));
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->actions().contains(panel->Undo1));
  EXPECT_EQ(panel->Undo1->text(), QStringLiteral("Отменить: Симуляция"));
  EXPECT_FALSE(panel->Redo1->isEnabled());

  // The key press is meant for a focused chart in an active window, and both states arrive through
  // the event loop.
  form->activateWindow();
  panel->Chart1->setFocus();
  ASSERT_TRUE(SpinUntil([&] { return panel->Chart1->hasFocus(); }));
  testing::PressKey(panel->Chart1, Qt::Key_Z, Qt::ControlModifier);
  // One undo takes back all 450 points the click added, along with the sample count.
  EXPECT_EQ(chart().store().series(PosSeries16).count(), 10u);
  EXPECT_EQ(chart().store().sampleCount(), 10);
  // Undo works newest first: with the simulation taken back, the drag is the next step in line.
  EXPECT_EQ(panel->Undo1->text(), QStringLiteral("Отменить: Move"));
  panel->Undo1->trigger();
  EXPECT_EQ(chart().store().series(PosSeries16).part(0, 10), before);
  EXPECT_FALSE(panel->Undo1->isEnabled());
  EXPECT_EQ(panel->Redo1->text(), QStringLiteral("Повторить: Move"));

  // Redo runs in the opposite order, so the drag returns first and the simulation's 460 points
  // second.
  testing::PressKey(panel->Chart1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(chart().store().series(PosSeries16).part(0, 10), moved);
  panel->Redo1->trigger();
  EXPECT_EQ(chart().store().series(PosSeries16).count(), 460u);
}

TEST_F(ChartPanelTest, RightClickOpensThePopupAndItsItemsSetTheYRange) {
  Fill(10);
  const QPointF at = At(5, 40000);
  Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(panel->Chart1->PopupMenu1->isVisible());
  panel->Chart1->PopupMenu1->hide();
  // The right click left the cursor at the clicked height; the axis takes that height in whole
  // units, hence the truncation.
  const double y = int32_t(chart().view().cursor().YValue);
  panel->Chart1->N2->trigger();
  EXPECT_EQ(chart().view().left(), (AxisRange{0, y}));
  panel->Chart1->Y1->trigger();
  EXPECT_EQ(chart().view().left(), (AxisRange{0, 65535}));
}

// "Вписать в окно" in the popup menu and the key F on the chart fit the left axis to what is in
// view.
TEST_F(ChartPanelTest, FitToViewFromTheMenuAndTheKey) {
  Fill(10);
  chart().view().setBottom({0, 480});
  // With only Series2 visible the values in view run from 30000 to 30009, a span of 9, and the
  // axis gets kFitMargin of that span added on either side.
  for (int p = 0; p < kSeriesCount; ++p) chart().view().setVisible(p, p == PosSeries2);
  panel->Chart1->FitToView1->trigger();
  EXPECT_EQ(chart().view().left(), (AxisRange{30000 - 9 * kFitMargin, 30009 + 9 * kFitMargin}));

  // Puts the axis back to the full range first, so that the key's result cannot be left over from
  // the menu item.
  panel->Chart1->Y1->trigger();
  panel->Chart1->activateWindow();
  panel->Chart1->setFocus();
  ASSERT_TRUE(SpinUntil([&] { return panel->Chart1->hasFocus(); }));
  testing::PressKey(panel->Chart1, Qt::Key_F);
  EXPECT_EQ(chart().view().left(), (AxisRange{30000 - 9 * kFitMargin, 30009 + 9 * kFitMargin}));
}

TEST_F(ChartPanelTest, TimeWindowPagingAndPlaybackControls) {
  Fill(2000);
  chart().view().setBottom({1000, 1480});
  panel->RadioGroup1Buttons->button(2)->click();  // "1м."
  // The new length keeps the window's start: 1000 + 960 = 1960. The spin box then holds three
  // quarters of that length, 720.
  EXPECT_EQ(chart().view().bottom(), (AxisRange{1000, 1960}));
  EXPECT_EQ(panel->SpinEdit6->value(), 720);
  EXPECT_EQ(chart().view().windowPoints(), 960);

  panel->N5->trigger();
  EXPECT_TRUE(panel->Label33->isVisible());
  // Start 1000 lies in the second page of 960, and 2000 samples need three such pages.
  EXPECT_EQ(panel->Label33->text(), QStringLiteral("Page 2 of 3"));
  panel->PageNext->click();
  EXPECT_EQ(panel->Label33->text(), QStringLiteral("Page 3 of 3"));
  panel->N5->trigger();
  EXPECT_FALSE(panel->Label33->isVisible());
  // Turning paging off keeps the page last shown at its full length, though the data end at 2000.
  EXPECT_EQ(chart().view().bottom(), (AxisRange{1920, 2880}));

  chart().view().setBottom({0, 480});
  EXPECT_EQ(panel->Button45->text(), QStringLiteral("Play/Stop"));
  panel->Button45->click();
  EXPECT_TRUE(panel->Timer3.isActive());
  // Two samples every 125 ms are 16 a second, so a window of 480 samples plays for 30 seconds.
  EXPECT_EQ(panel->Timer3.interval(), 125);
  EXPECT_EQ(panel->Button45->text(), QStringLiteral("Stop"));
  ASSERT_TRUE(SpinUntil([&] { return chart().view().bottom().min >= 4; }));
  panel->Button45->click();
  EXPECT_FALSE(panel->Timer3.isActive());
  EXPECT_EQ(panel->Button45->text(), QStringLiteral("Play"));

  // The speed beside it: 1x at start, 120x slides 240 samples per tick.
  EXPECT_EQ(panel->PlaybackSpeed->currentText(), QStringLiteral("1×"));
  EXPECT_EQ(panel->PlaybackSpeed->count(), 7);
  panel->PlaybackSpeed->setCurrentIndex(panel->PlaybackSpeed->count() - 1);
  EXPECT_EQ(chart().view().playbackSpeed(), 120);
  chart().view().setBottom({0, 480});
  panel->Button45->click();
  ASSERT_TRUE(SpinUntil([&] { return chart().view().bottom().min >= 240; }));
  panel->Button45->click();
  // Only whole steps of 240 are expected as long as playback is stopped early: from [0, 480] six
  // fit before sample 2000, and a seventh would be shortened to 80.
  EXPECT_EQ(std::fmod(chart().view().bottom().min, 240.0), 0.0);
}

TEST_F(ChartPanelTest, AFloodOfSamplesRepaintsAtDisplayPaceOnly) {
  // The first painting is waited for, so that it is not counted among those caused by the flood.
  ASSERT_TRUE(SpinUntil([&] { return panel->Chart1->renderCount() > 0; }));
  const int before = panel->Chart1->renderCount();
  for (int burst = 0; burst < 5; ++burst) {
    for (int k = 0; k < 2000; ++k) {
      SampleValues v{};
      chart().store().AppendSample(v, 0);
      const int32_t n = chart().store().sampleCount();
      chart().store().setSampleCount(n + 1);
      chart().store().FollowNewest(n);
    }
    // The condition is never met, so this only lets the event loop run up to the limit before the
    // next burst; without it no timer or paint event would be handled between bursts.
    SpinUntil([] { return false; }, 40);
  }
  const int renders = panel->Chart1->renderCount() - before;
  EXPECT_GE(renders, 1);
  EXPECT_LE(renders, 10);  // 10000 samples, a handful of frames
}

TEST_F(ChartPanelTest, ReplayedCaptureEndsWithTheWholeRecordingInView) {
  QTemporaryFile capture;
  ASSERT_TRUE(capture.open());
  constexpr int kFrames = 3000;
  for (int f = 0; f < kFrames; ++f) {
    // Four header bytes, the second of which gives the 22 that follow, make 26. Proximity is
    // big-endian, 0x03E8 = 1000 and 0x03E9 = 1001; the bytes not listed are zero, and the frame
    // number wraps after 255.
    const uint8_t event[26] = {
        0x80, 22, 4, 5, 0, 8, 0, 1, 17, 0x03, 0xE8, 0, 0, 0, 0, 0, 0, uint8_t(f + 1), 0x03, 0xE9};
    capture.write(reinterpret_cast<const char*>(event), sizeof event);
  }
  // A recording also holds the module's own events: replayed, they neither mark the link lost
  // nor send the data-configuration write.
  const uint8_t linkEvents[] = {0x80, 0x03, 0x03, 0x04, 0, 0x08, 0x02,  // disconnected
                                0x80, 0x10, 0x03, 0x00, 0, 5,    1,    2, 3, 4,
                                5,    6,    0,    60,   0, 100,  0,    0, 0, 255};  // status
  capture.write(reinterpret_cast<const char*>(linkEvents), sizeof linkEvents);
  const uint8_t cutHeader[] = {0x80, 22, 4, 5};  // a packet cut off by the end of the recording
  capture.write(reinterpret_cast<const char*>(cutHeader), sizeof cutHeader);
  // The replay opens the file by name, so the buffered bytes have to be in it by then.
  capture.flush();
  ASSERT_TRUE(form->replay().start(capture.fileName()));
  EXPECT_FALSE(form->connectionPanel()->Button1->isEnabled());
  EXPECT_FALSE(form->station().link().OpenPort());  // the replay owns the receive path
  EXPECT_EQ(form->station().link().openError(), "a capture is being replayed");
  ASSERT_TRUE(SpinUntil([&] { return !form->replay().running(); }, 20000));
  EXPECT_EQ(chart().store().sampleCount(), 2 * kFrames);
  EXPECT_EQ(form->station().counters().RxPacketTotal, 0.0);  // not traffic on the module line
  EXPECT_EQ(form->station().counters().RxByteCount, 0);
  EXPECT_EQ(chart().store().series(PosSeries16).y(0), 1000.0);
  EXPECT_EQ(chart().store().series(PosSeries16).y(1), 1001.0);
  // Labels read as the recording's own time: 125 ms per frame from 00:00:00.000.
  EXPECT_EQ(chart().store().series(PosSeries16).labelText(1), "00:00:00.000");
  // Sample 960 is the first of frame 480, and 480 * 125 ms is one minute. Both samples of a frame
  // carry the same time, so sample 1 above still reads zero.
  EXPECT_EQ(chart().store().series(PosSeries16).labelText(2 * 480), "00:01:00.000");
  EXPECT_EQ(chart().view().bottom(), (AxisRange{0, 2 * kFrames}));
  EXPECT_FALSE(form->ComPort1().isOpen());
  EXPECT_TRUE(form->connectionPanel()->Button1->isEnabled());
  // The cut-off header announced 22 bytes that never came. Were it still pending, the first bytes
  // received afterwards would be taken as its contents.
  EXPECT_FALSE(form->station().receiver().headerPending());
  EXPECT_EQ(form->station().linkStatus().LinkLost, 0);
  EXPECT_EQ(form->station().logs().out.size(), 0u);
  EXPECT_FALSE(form->replay().start(QStringLiteral("/nonexistent/capture")));
}

// During playback the read-out follows the cursor the playback places in the window's middle.
TEST_F(ChartPanelTest, PlaybackReadoutFollowsThePlacedCursor) {
  Fill(2000);
  chart().view().setBottom({0, 480});
  panel->Button45->click();
  ASSERT_TRUE(SpinUntil([&] { return chart().view().bottom().min >= 4; }));
  panel->Button45->click();
  const std::optional<CursorReadout> r = ReadCursor(chart());
  ASSERT_TRUE(r);
  // The window start was at least 4 and the cursor sits half a window further on: 4 + 240 = 244.
  EXPECT_GE(chart().view().cursor().XValue, 244.0);
  EXPECT_EQ(panel->Label20->text().toStdString(), r->position);
  // A value missing from the read-out is compared as "?", so the check fails unless the label
  // shows just that.
  EXPECT_EQ(panel->Label21->text().toStdString(), r->vcnl.value_or("?"));
  EXPECT_EQ(panel->Label25->text().toStdString(), r->time.value_or("?"));
}

// Redraw's factor and shift are shown with the locale's decimal separator, as the station's
// other numbers are.
TEST_F(ChartPanelTest, RedrawShowsItsFactorWithTheLocaleSeparator) {
  // The default locale is shared by the whole process, so it is kept here and put back after the
  // loop.
  const QLocale before;
  const struct {
    QLocale locale;
    const char* k;
  } cases[] = {{QLocale::c(), "0.0015"}, {QLocale(QLocale::Russian, QLocale::Russia), "0,0015"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    QLocale::setDefault(c.locale);
    panel->SpinEdit12->setValue(7);
    // The factor is the spin box value in ten-thousandths: 15 gives 0.0015.
    panel->SpinEdit8->setValue(15);
    EXPECT_EQ(panel->Label36->text(), QString::fromLatin1(c.k));
    EXPECT_EQ(panel->Label37->text(), QStringLiteral("7"));
    // Back to zero, because a spin box signals only a changed value: setting 15 again in the next
    // round would leave the label in the previous locale's form.
    panel->SpinEdit8->setValue(0);
    panel->SpinEdit12->setValue(0);
  }
  QLocale::setDefault(before);
}

// A Y-axis command the axis refuses says why in the status bar.
TEST_F(ChartPanelTest, RefusedAxisCommandsSayWhyInTheStatusBar) {
  const struct {
    // A pointer to member lets the table name the menu item, which the loop then looks up on
    // Chart1.
    QAction* ChartWidget::*item;
    AxisRange left;
    double cursorY;
    const char* message;
  } cases[] = {
      {&ChartWidget::N2,
       {500, 900},
       100,
       "Y maximum 100 is below the minimum 500; the axis keeps its range"},
      {&ChartWidget::N3,
       {500, 900},
       1000,
       "Y minimum 1000 is above the maximum 900; the axis keeps its range"},
      {&ChartWidget::Y2,
       {70000, 80000},
       0,
       "Y maximum 65535 is below the minimum 70000; the axis keeps its range"},
      {&ChartWidget::Y3,
       {-20, -10},
       0,
       "Y minimum 0 is above the maximum -10; the axis keeps its range"},
  };
  // Each command would turn the axis upside down, such as a maximum of 100 over a minimum of 500,
  // so the range must stay as set. The cursor height matters to N2 and N3 only; Y2 and Y3 use the
  // fixed limits 65535 and 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    chart().view().setLeft(c.left);
    chart().view().moveCursor(chart().view().cursor().XValue, c.cursorY);
    (panel->Chart1->*c.item)->trigger();
    EXPECT_EQ(chart().view().left(), c.left);
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), c.message);
  }
}

// Each entry of the series list shows the series' colour in its kind of stroke, and says both.
TEST_F(ChartPanelTest, SeriesListShowsEachSeriesColourAndKind) {
  const QListWidget* list = panel->ChartListBox1;
  ASSERT_EQ(list->count(), kSeriesCount);
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  };
  for (int pos = 0; pos < kSeriesCount; ++pos) {
    const SeriesDef& def = kSeriesTable[pos];
    SCOPED_TRACE(def.title);
    const QListWidgetItem* item = list->item(pos);
    EXPECT_EQ(item->text(), QString::fromUtf8(def.title));
    const QImage icon = item->icon().pixmap(QSize(kLegendIconWidth, kLegendIconHeight)).toImage();
    ASSERT_FALSE(icon.isNull());
    // Sampled right of the middle, on the stroke's row: inside every area's block too.
    const QColor drawn = icon.pixelColor(icon.width() * 3 / 4, icon.height() / 2 - 1);
    const QColor solid(def.r, def.g, def.b);
    const double a = SeriesColor(def).alphaF();
    // A translucent colour is expected as seen on white: each channel is c * a + 255 * (1 - a), so
    // a channel of 0 at half opacity would give 128.
    const QColor overWhite(int(std::lround(def.r * a + 255 * (1 - a))),
                           int(std::lround(def.g * a + 255 * (1 - a))),
                           int(std::lround(def.b * a + 255 * (1 - a))));
    EXPECT_TRUE(near(drawn, def.kind == SeriesKind::Line ? solid : overWhite))
        << drawn.name().toStdString();
    const QString description = item->data(Qt::AccessibleDescriptionRole).toString();
    EXPECT_TRUE(description.startsWith(def.kind == SeriesKind::Line   ? "линия"
                                       : def.kind == SeriesKind::Area ? "область"
                                                                      : "ступенчатая область"))
        << description.toStdString();
    // The description gives the series' full colour, without the blending seen in the icon.
    EXPECT_TRUE(description.contains(solid.name())) << description.toStdString();
  }
}

TEST_F(ChartPanelTest, FullScreenCoversTheWindowAndReturns) {
  QWidget* home = panel->Chart1->parentWidget();
  panel->Chart1->FullScreen1->trigger();
  EXPECT_EQ(panel->Chart1->geometry(), form->centralWidget()->geometry());
  EXPECT_TRUE(panel->Chart1->isVisible());
  const QSize before = form->centralWidget()->size();
  form->resize(form->size() + QSize(40, 30));
  // The layout follows the resize through the event loop; a check made before the central widget
  // has its new size would only compare the old rectangles again.
  ASSERT_TRUE(SpinUntil([&] { return form->centralWidget()->size() != before; }));
  EXPECT_EQ(panel->Chart1->geometry(), form->centralWidget()->geometry());  // still all of it
  panel->Chart1->FullScreen1->trigger();
  // The same action switches back, and the chart has to return to the very parent it was taken
  // from.
  EXPECT_EQ(panel->Chart1->parentWidget(), home);
  EXPECT_FALSE(panel->Chart1->FullScreen1->isChecked());
}

}  // namespace
}  // namespace kalven6
