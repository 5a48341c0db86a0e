/*
 * Drives the chart's mouse handling by setting the cursor and mode and then calling the handlers
 * directly. Zooming goes through DragZoom, which gets its coordinates as arguments and keeps a
 * history. Moving and scaling go through MousePress and MouseRelease, which take the cursor's
 * height from the view at each end of the drag. ApplyYRange and ReadCursor also use the view's
 * cursor, so it has to be placed before each call.
 */
#include "chart/interaction.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/cursor_readout.h"

namespace kalven6 {
namespace {

class InteractionTest : public testing::ChartFixture {
 protected:
  // X stays as it was, so the drag is purely vertical.
  void PressRelease(double yPress, double yRelease) {
    chart.view().moveCursor(chart.view().cursor().XValue, yPress);
    MousePress(chart);
    chart.view().moveCursor(chart.view().cursor().XValue, yRelease);
    MouseRelease(chart);
  }
};

struct ZoomCase {
  CursorMode mode;
  double x0, x1;
  // Drag width on screen: 11 is too short to zoom, 40 is enough.
  int pixels;
  AxisRange bottom;
  AxisRange left;
};

class DragZoomTest : public testing::ChartFixture,
                     public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(DragZoomTest, ZoomsByMode) {
  const ZoomCase c = GetParam();
  chart.view().setMode(c.mode);
  chart.view().setBottom({0, 480});
  DragZoom(chart, c.x0, 1000, c.x1, 3000, c.pixels);
  EXPECT_EQ(chart.view().bottom(), c.bottom);
  EXPECT_EQ(chart.view().left(), c.left);
}

// The left axis of a new chart, expected wherever a drag leaves Y alone.
constexpr AxisRange kLeft{0, ChartView::kLeftAxisStartMax};

INSTANTIATE_TEST_SUITE_P(
    Modes, DragZoomTest,
    ::testing::Values(ZoomCase{CursorMode::ZoomX, 100, 200, 40, {100, 200}, kLeft},
                      ZoomCase{CursorMode::ZoomXY, 100, 200, 40, {100, 200}, {1000, 3000}},
                      ZoomCase{CursorMode::Move, 100, 200, 40, {0, 480}, kLeft},
                      ZoomCase{CursorMode::Scale, 100, 200, 40, {0, 480}, kLeft},
                      ZoomCase{CursorMode::ZoomX, 100, 200, 11, {0, 480}, kLeft},
                      ZoomCase{CursorMode::ZoomXY, 200, 100, 40, {0, 0}, kLeft}));

TEST_F(InteractionTest, ZoomHistoryUndoesStepByStep) {
  chart.view().setBottom({0, 480});
  chart.view().setMode(CursorMode::ZoomXY);
  DragZoom(chart, 100, 10, 300, 20, 50);
  DragZoom(chart, 150, 12, 200, 18, 50);
  // A drag to the left takes back the latest zoom and ignores its own coordinates: the first
  // returns from {150, 200} to {100, 300}, the next to the starting window, the left axis
  // included.
  DragZoom(chart, 190, 0, 160, 0, -50);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{100, 300}));
  EXPECT_EQ(chart.view().left(), (AxisRange{10, 20}));
  DragZoom(chart, 190, 0, 160, 0, -50);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{0, 480}));
  EXPECT_EQ(chart.view().left(), kLeft);
}

TEST_F(InteractionTest, MoveFollowsTheDragOfTheSelectedSeriesOnly) {
  Fill(3);
  chart.view().setMode(CursorMode::Move);
  chart.view().setSelected(PosSeries2);
  PressRelease(30000, 31000);
  EXPECT_EQ(chart.view().cursorYAtPress(), 30000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chart.store().series(PosSeries2).y(i), testing::KnownValue(PosSeries2, i) + 1000);
    EXPECT_EQ(chart.store().series(PosSeries3).y(i), testing::KnownValue(PosSeries3, i));
  }
  // The range comes from decimated extremes, which have to move with the points.
  EXPECT_EQ(chart.store().series(PosSeries2).range(0, 3).hi,
            testing::KnownValue(PosSeries2, 2) + 1000);
}

TEST_F(InteractionTest, ScaleShrinksTowardTheMiddleOfTheVisibleRange) {
  chart.store().editSeries(PosSeries5).append(42767.5);
  chart.view().setLeft({0, 65535});
  chart.view().setMode(CursorMode::Scale);
  chart.view().setSelected(PosSeries5);
  PressRelease(40000, 33446.5);
  // The middle is 32767.5, so the point lies 10000 above it. The drag counts as 6554 of the axis'
  // 65535, which leaves 8999.92 of that distance and gives 41767.42; an uncut 6553.5 would give
  // 41767.5, outside the tolerance.
  EXPECT_NEAR(chart.store().series(PosSeries5).y(0), 41767.42, 0.01);
}

TEST_F(InteractionTest, ScaleOnAPaneStretchesByThePanesOwnAxis) {
  chart.store().editSeries(PosSeries5).append(42767.5);
  chart.view().setLeft({1000, 2000});  // the single chart's axis plays no part
  chart.view().setMode(CursorMode::Scale);
  chart.view().setSelected(PosSeries5);
  chart.view().moveCursor(0, 40000);
  MousePress(chart);
  chart.view().moveCursor(0, 33446.5);
  // The pane's range is passed in and gives the same result as on the single chart; with 1000 to
  // 2000 the middle would be 1500 and the point would land elsewhere.
  EXPECT_TRUE(MouseRelease(chart, {0, 65535}));
  EXPECT_NEAR(chart.store().series(PosSeries5).y(0), 41767.42, 0.01);
}

TEST_F(InteractionTest, NoSelectionOrZoomModeChangesNothing) {
  Fill(2);
  // Move and Scale need a selected series; the zoom modes change no points even with one selected,
  // which the second drag on series 0 tests.
  for (CursorMode mode :
       {CursorMode::ZoomX, CursorMode::ZoomXY, CursorMode::Move, CursorMode::Scale}) {
    chart.view().setMode(mode);
    chart.view().setSelected(std::nullopt);
    PressRelease(100, 900);
    if (mode == CursorMode::ZoomX || mode == CursorMode::ZoomXY) {
      chart.view().setSelected(0);
      PressRelease(100, 900);
    }
  }
  for (int p = 0; p < kSeriesCount; ++p)
    EXPECT_EQ(chart.store().series(p).y(1), testing::KnownValue(p, 1));
}

TEST_F(InteractionTest, ScaleWithAnEmptyRangeLeavesTheSeries) {
  chart.store().editSeries(0).append(5.0);
  // The scale divides the drag by the axis' height, which is 0 here, so the point has to stay as
  // it is.
  chart.view().setLeft({100, 100});
  chart.view().setMode(CursorMode::Scale);
  chart.view().setSelected(0);
  PressRelease(10, 0);
  EXPECT_EQ(chart.store().series(0).y(0), 5.0);
}

struct YRangeCase {
  AxisRange before;
  double cursorY;
  YRangeCommand command;
  const char* refusal;  // null when the command is applied
  AxisRange after;
};

class YRangeTest : public ::testing::TestWithParam<YRangeCase> {};

TEST_P(YRangeTest, SetsOrRefuses) {
  const YRangeCase c = GetParam();
  SampleCount count;
  Chart chart(count);
  chart.view().setLeft(c.before);
  chart.view().moveCursor(chart.view().cursor().XValue, c.cursorY);
  const std::optional<std::string> refused = ApplyYRange(chart, c.command);
  // A refusal is compared word for word, so changing a message means changing the table; "applied"
  // stands for no refusal.
  EXPECT_EQ(refused.value_or("applied"), c.refusal ? c.refusal : "applied");
  EXPECT_EQ(chart.view().left(), c.after);
}

// Cursor heights are cut to whole numbers, 40000.7 to 40000. A range whose minimum would exceed
// its maximum is refused and the old one stays, yet {70000, 80000} can go to {0, 65535} when both
// ends are replaced at once.
INSTANTIATE_TEST_SUITE_P(
    Commands, YRangeTest,
    ::testing::Values(
        YRangeCase{{0, 65537}, 40000.7, YRangeCommand::N2, nullptr, {0, 40000}},
        YRangeCase{{0, 65537}, 100.2, YRangeCommand::N3, nullptr, {100, 65537}},
        YRangeCase{{500, 900},
                   100,
                   YRangeCommand::N2,
                   "Y maximum 100 is below the minimum 500; the axis keeps its range",
                   {500, 900}},
        YRangeCase{{500, 900},
                   1000,
                   YRangeCommand::N3,
                   "Y minimum 1000 is above the maximum 900; the axis keeps its range",
                   {500, 900}},
        YRangeCase{{70000, 80000}, 0, YRangeCommand::Y1, nullptr, {0, 65535}},
        YRangeCase{{10, 20}, 0, YRangeCommand::Y2, nullptr, {10, 65535}},
        YRangeCase{{70000, 80000},
                   0,
                   YRangeCommand::Y2,
                   "Y maximum 65535 is below the minimum 70000; the axis keeps its range",
                   {70000, 80000}},
        YRangeCase{{10, 20}, 0, YRangeCommand::Y3, nullptr, {0, 20}},
        YRangeCase{{-20, -10},
                   0,
                   YRangeCommand::Y3,
                   "Y minimum 0 is above the maximum -10; the axis keeps its range",
                   {-20, -10}}));

TEST_F(InteractionTest, PanShiftsTheWindow) {
  chart.view().setBottom({100, 580});
  Pan(chart, -30);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{70, 550}));
}

TEST_F(InteractionTest, ReadoutShowsTheSampleUnderTheCursorAndTurnsTheArrow) {
  Fill(10);
  chart.setOrientationSink(&arrow);
  chart.view().moveCursor(5.7, 1234.9);
  const std::optional<CursorReadout> r = ReadCursor(chart);
  ASSERT_TRUE(r);
  // The first letter is the Cyrillic Х, not a Latin X; they look alike but compare unequal.
  EXPECT_EQ(r->position, "Х=5 Y=1234");
  EXPECT_EQ(r->vcnl, "VCNL=5");
  EXPECT_EQ(r->accX, "ACC X=3005");
  EXPECT_EQ(r->accY, "ACC Y=4005");
  EXPECT_EQ(r->accZ, "ACC Z=5005");
  EXPECT_EQ(r->time, "00:00:05.000");
  EXPECT_EQ(arrow.calls, 1);
  // The arrow gets the readings less 32768, with Y and Z exchanged and the new Y negated: 5005
  // gives 27763.
  EXPECT_EQ(arrow.x, 3005 - 32768);
  EXPECT_EQ(arrow.y, -(5005 - 32768));
  EXPECT_EQ(arrow.z, 4005 - 32768);
}

TEST_F(InteractionTest, ReadoutShowsNothingForPointsThatDoNotExist) {
  Fill(10);
  chart.setOrientationSink(&arrow);
  chart.view().moveCursor(0.9, 10);
  EXPECT_FALSE(ReadCursor(chart));
  chart.view().moveCursor(10, 10);  // beyond the data
  // Sample 9 is the last, so at 10 the position is given without values.
  std::optional<CursorReadout> r = ReadCursor(chart);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->position, "Х=10 Y=10");
  EXPECT_FALSE(r->vcnl);
  chart.store().editSeries(PosSeries3).clear();  // a series shorter than the count
  // Sample 4 is within the count of 10, but this one missing point is enough to hold back the
  // values, the time and the arrow.
  chart.view().moveCursor(4, 10);
  r = ReadCursor(chart);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->vcnl);
  EXPECT_FALSE(r->time);
  EXPECT_EQ(arrow.calls, 0);
}

}  // namespace
}  // namespace kalven6
