#include "chart/interaction.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/cursor_readout.h"

namespace kalven6 {
namespace {

class InteractionTest : public testing::ChartFixture {
 protected:
  void PressRelease(double yPress, double yRelease) {
    chart.cursor.YValue = yPress;
    MousePress(chart);
    chart.cursor.YValue = yRelease;
    MouseRelease(chart);
  }
};

struct ZoomCase {
  CursorMode mode;
  double x0, x1;
  int pixels;
  AxisRange bottom;
  AxisRange left;
};

class DragZoomTest : public testing::ChartFixture,
                     public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(DragZoomTest, ZoomsByMode) {
  const ZoomCase c = GetParam();
  chart.mode = c.mode;
  chart.bottom = {0, 480};
  DragZoom(chart, c.x0, 1000, c.x1, 3000, c.pixels);
  EXPECT_EQ(chart.bottom, c.bottom);
  EXPECT_EQ(chart.left, c.left);
}

constexpr AxisRange kLeft{0, Chart::kLeftAxisStartMax};

INSTANTIATE_TEST_SUITE_P(
    Modes, DragZoomTest,
    ::testing::Values(ZoomCase{CursorMode::ZoomX, 100, 200, 40, {100, 200}, kLeft},
                      ZoomCase{CursorMode::ZoomXY, 100, 200, 40, {100, 200}, {1000, 3000}},
                      ZoomCase{CursorMode::Move, 100, 200, 40, {0, 480}, kLeft},
                      ZoomCase{CursorMode::Scale, 100, 200, 40, {0, 480}, kLeft},
                      ZoomCase{CursorMode::ZoomX, 100, 200, 11, {0, 480}, kLeft},
                      ZoomCase{CursorMode::ZoomXY, 200, 100, 40, {0, 0}, kLeft}));

TEST_F(InteractionTest, ZoomHistoryUndoesStepByStep) {
  chart.bottom = {0, 480};
  chart.mode = CursorMode::ZoomXY;
  DragZoom(chart, 100, 10, 300, 20, 50);
  DragZoom(chart, 150, 12, 200, 18, 50);
  DragZoom(chart, 190, 0, 160, 0, -50);
  EXPECT_EQ(chart.bottom, (AxisRange{100, 300}));
  EXPECT_EQ(chart.left, (AxisRange{10, 20}));
  DragZoom(chart, 190, 0, 160, 0, -50);
  EXPECT_EQ(chart.bottom, (AxisRange{0, 480}));
  EXPECT_EQ(chart.left, kLeft);
}

TEST_F(InteractionTest, MoveFollowsTheDragOfTheSelectedSeriesOnly) {
  Fill(3);
  chart.mode = CursorMode::Move;
  chart.selected = PosSeries2;
  PressRelease(30000, 31000);
  EXPECT_EQ(state.CursorYAtPress, 30000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chart.series(PosSeries2).y(i), testing::KnownValue(PosSeries2, i) + 1000);
    EXPECT_EQ(chart.series(PosSeries3).y(i), testing::KnownValue(PosSeries3, i));
  }
  EXPECT_EQ(chart.series(PosSeries2).range(0, 3).hi, testing::KnownValue(PosSeries2, 2) + 1000);
}

TEST_F(InteractionTest, ScaleShrinksTowardTheMiddleOfTheVisibleRange) {
  chart.editSeries(PosSeries5).append(42767.5);
  chart.left = {0, 65535};
  chart.mode = CursorMode::Scale;
  chart.selected = PosSeries5;
  PressRelease(40000, 33446.5);
  EXPECT_NEAR(chart.series(PosSeries5).y(0), 41767.42, 0.01);
}

TEST_F(InteractionTest, NoSelectionOrZoomModeChangesNothing) {
  Fill(2);
  for (CursorMode mode :
       {CursorMode::ZoomX, CursorMode::ZoomXY, CursorMode::Move, CursorMode::Scale}) {
    chart.mode = mode;
    chart.selected.reset();
    PressRelease(100, 900);
    if (mode == CursorMode::ZoomX || mode == CursorMode::ZoomXY) {
      chart.selected = 0;
      PressRelease(100, 900);
    }
  }
  for (int p = 0; p < kSeriesCount; ++p) EXPECT_EQ(chart.series(p).y(1), testing::KnownValue(p, 1));
}

TEST_F(InteractionTest, ScaleWithAnEmptyRangeLeavesTheSeries) {
  chart.editSeries(0).append(5.0);
  chart.left = {100, 100};
  chart.mode = CursorMode::Scale;
  chart.selected = 0;
  PressRelease(10, 0);
  EXPECT_EQ(chart.series(0).y(0), 5.0);
}

struct YRangeCase {
  AxisRange before;
  double cursorY;
  YRangeCommand command;
  bool accepted;
  AxisRange after;
};

class YRangeTest : public ::testing::TestWithParam<YRangeCase> {};

TEST_P(YRangeTest, SetsOrRefuses) {
  const YRangeCase c = GetParam();
  SampleCount count;
  Chart chart(count);
  chart.left = c.before;
  chart.cursor.YValue = c.cursorY;
  EXPECT_EQ(ApplyYRange(chart, c.command), c.accepted);
  EXPECT_EQ(chart.left, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, YRangeTest,
    ::testing::Values(YRangeCase{{0, 65537}, 40000.7, YRangeCommand::N2, true, {0, 40000}},
                      YRangeCase{{0, 65537}, 100.2, YRangeCommand::N3, true, {100, 65537}},
                      YRangeCase{{500, 900}, 100, YRangeCommand::N2, false, {500, 900}},
                      YRangeCase{{500, 900}, 1000, YRangeCommand::N3, false, {500, 900}},
                      YRangeCase{{70000, 80000}, 0, YRangeCommand::Y1, true, {0, 65535}},
                      YRangeCase{{10, 20}, 0, YRangeCommand::Y2, true, {10, 65535}},
                      YRangeCase{{70000, 80000}, 0, YRangeCommand::Y2, false, {70000, 80000}},
                      YRangeCase{{10, 20}, 0, YRangeCommand::Y3, true, {0, 20}},
                      YRangeCase{{-20, -10}, 0, YRangeCommand::Y3, false, {-20, -10}}));

TEST_F(InteractionTest, PanShiftsTheWindow) {
  chart.bottom = {100, 580};
  Pan(chart, -30);
  EXPECT_EQ(chart.bottom, (AxisRange{70, 550}));
}

TEST_F(InteractionTest, ReadoutShowsTheSampleUnderTheCursorAndTurnsTheArrow) {
  Fill(10);
  chart.setOrientationSink(&arrow);
  chart.cursor = {5.7, 1234.9, true};
  const std::optional<CursorReadout> r = ReadCursor(chart);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Label20, "Х=5 Y=1234");
  EXPECT_EQ(r->Label21, "VCNL=5");
  EXPECT_EQ(r->Label22, "ACC X=3005");
  EXPECT_EQ(r->Label23, "ACC Y=4005");
  EXPECT_EQ(r->Label24, "ACC Z=5005");
  EXPECT_EQ(r->Label25, "00:00:05.000");
  EXPECT_EQ(arrow.calls, 1);
  EXPECT_EQ(arrow.x, 3005 - 32768);
  EXPECT_EQ(arrow.y, -(5005 - 32768));
  EXPECT_EQ(arrow.z, 4005 - 32768);
}

TEST_F(InteractionTest, ReadoutShowsNothingForPointsThatDoNotExist) {
  Fill(10);
  chart.setOrientationSink(&arrow);
  chart.cursor = {0.9, 10, true};
  EXPECT_FALSE(ReadCursor(chart));
  chart.cursor = {10, 10, true};  // beyond the data
  std::optional<CursorReadout> r = ReadCursor(chart);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Label20, "Х=10 Y=10");
  EXPECT_FALSE(r->Label21);
  chart.editSeries(PosSeries3).clear();  // a series shorter than the count
  chart.cursor = {4, 10, true};
  r = ReadCursor(chart);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->Label21);
  EXPECT_FALSE(r->Label25);
  EXPECT_EQ(arrow.calls, 0);
}

}  // namespace
}  // namespace kalven6
