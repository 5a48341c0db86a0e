/*
 * Checks how a reading from the chart becomes a numbered calibration point, first piece by piece
 * and then through the timed run. A taken point adds a line to the memo text and the file, and
 * makes one step byte due 100 ms later, which RunDue sends. Calibration does not hold the memo:
 * the caller passes the text in and keeps the returned one when the point was taken.
 * CalibrationRun keeps the memo itself and adds the 7 s schedule. Times are plain millisecond
 * numbers handed in, so the tests need no real waiting.
 */
#include "calibration/calibration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calibration/calibration_reading.h"
#include "calibration/calibration_run.h"
#include "calibration/point_file.h"
#include "chart/chart_fixture.h"
#include "support/fake_serial_port.h"
#include "support/fresh_directory.h"
#include "support/full_disk.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;

struct LineCase {
  int32_t index;
  double step;
  double reading;
  // The decimal separator inside the reading, not something between the two assignments.
  const char* separator;
  const char* line;
};

class PointLineTest : public ::testing::TestWithParam<LineCase> {};

// Digits stop before the rounding noise of a double: 0.1 + 0.2 is held as 0.30000000000000004 yet
// prints as 0.3. Very large values switch to an exponent, and the separator applies there too.
TEST_P(PointLineTest, PrintsBothNumbersInTheShortestGeneralForm) {
  const LineCase c = GetParam();
  EXPECT_EQ(PointLine(c.index, c.step, c.reading, c.separator), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointLineTest,
    ::testing::Values(LineCase{0, 1.0, 47000.0, ".", "xk[0]=1; yk[0]=47000;"},
                      LineCase{2, 3.0, 1234.5, ",", "xk[2]=3; yk[2]=1234,5;"},
                      LineCase{11, 12.0, 0.1 + 0.2, ".", "xk[11]=12; yk[11]=0.3;"},
                      LineCase{1, 2.0, 1.0 / 3, ",", "xk[1]=2; yk[1]=0,333333333333333;"},
                      LineCase{5, 6.0, -2.25e20, ",", "xk[5]=6; yk[5]=-2,25e+20;"}));

// An empty text gives no line at all, but an empty line between two breaks is kept, so the second
// text gives three lines.
TEST(MemoLinesTest, AFinalBreakStartsNoLineAndCrLfCountsAsOneBreak) {
  EXPECT_EQ(MemoLines("a\nb\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(MemoLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(MemoLines(""), std::vector<std::string>{});
}

struct VisibleCase {
  size_t points;
  AxisRange bottom;
  // -1 when no point lies inside the axis. Point k sits at k on that axis: 2.5 to 5.5 ends at
  // index 5, while 5.5 to 5.9 falls between two points and gives -1.
  int64_t last;
};

class LastVisibleTest : public testing::ChartFixture,
                        public ::testing::WithParamInterface<VisibleCase> {};

TEST_P(LastVisibleTest, IsTheLastPointInsideTheBottomAxis) {
  const VisibleCase c = GetParam();
  Fill(int(c.points));
  chart.view().setBottom(c.bottom);
  EXPECT_EQ(LastVisibleIndex(chart, kCalibrationPosition), c.last);
  const std::optional<double> reading = CalibrationReading(chart);
  // The reading has to be absent exactly when there is no visible index; a zero in its place would
  // be recorded as a real point.
  EXPECT_EQ(reading.has_value(), c.last >= 0);
  if (reading) {
    EXPECT_EQ(*reading, testing::KnownValue(PosSeries12, c.last));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastVisibleTest,
    ::testing::Values(VisibleCase{0, {0, 480}, -1}, VisibleCase{10, {0, 480}, 9},
                      VisibleCase{10, {2.5, 5.5}, 5}, VisibleCase{10, {5.5, 5.9}, -1},
                      VisibleCase{10, {20, 30}, -1}, VisibleCase{10, {-5, -1}, -1}));

class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override { port.open(); }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps the CR LF pairs as they are on disk. A file that does not exist reads as an
  // empty string.
  std::string FileBytes() const {
    std::ifstream in(dir / "k_linearize.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Takes a point as the window does and keeps the memo.
  PointOutcome Take(std::optional<double> reading, int64_t nowMs) {
    PointOutcome out = calibration.TakePoint(reading, memo, ".", nowMs);
    // A refused point leaves the memo alone, so the next attempt starts from the same text.
    if (out.taken) memo = out.memoText;
    return out;
  }

  // Declared before the calibration, which is constructed from it; members are initialised in this
  // order.
  fs::path dir = testing::FreshDirectory("calibration");
  Calibration calibration{dir};
  std::string memo = kMemoFirstLine;
  testing::FakeSerialPort port;
};

TEST_F(CalibrationTest, ThreePointsGiveFourCrLfLinesAndThreeStepsEach100MsLater) {
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(Take(100.0 + k * 0.5, 7000 * k).taken);
    EXPECT_EQ(calibration.nextDueMs(), 7000 * k + 100);
    // An empty result means no error, not that a step was sent; the count of writes tells the two
    // apart. At 99 ms nothing has gone out, at 100 ms the byte has.
    EXPECT_FALSE(calibration.RunDue(7000 * k + 99, &port));
    EXPECT_EQ(port.writes.size(), size_t(k));
    EXPECT_FALSE(calibration.RunDue(7000 * k + 100, &port));
    EXPECT_EQ(port.writes.size(), size_t(k + 1));
  }
  EXPECT_EQ(FileBytes(),
            "Коэффициенты линеаризации\r\n"
            "xk[0]=1; yk[0]=100;\r\n"
            "xk[1]=2; yk[1]=100.5;\r\n"
            "xk[2]=3; yk[2]=101;\r\n");
  // The memo has bare LF and no break after its last line, unlike the file.
  EXPECT_EQ(memo,
            "Коэффициенты линеаризации\nxk[0]=1; yk[0]=100;\nxk[1]=2; yk[1]=100.5;\n"
            "xk[2]=3; yk[2]=101;");
  // The caption and index name the next point, and the step value is that index plus one: after
  // points 0 to 2 they are 3 and 4.
  EXPECT_EQ(calibration.ButtonCaption(), "ADD Point[3]");
  EXPECT_EQ(calibration.pointIndex(), 3);
  EXPECT_EQ(calibration.stepValue(), 4.0);
  EXPECT_EQ(port.written(), (std::vector<uint8_t>{0x33, 0x33, 0x33}));
  EXPECT_FALSE(calibration.nextDueMs());
  EXPECT_FALSE(fs::exists(dir / "k_linearize.txt.new"));
}

// The file is written from the whole memo, so the typed line lands between the two points. The
// break that ends it leaves no blank line before the next point.
TEST_F(CalibrationTest, AMemoEditGoesIntoTheFileWithTheNextPoint) {
  Take(5.0, 0);
  memo += "\nпервая серия\n";
  Take(6.0, 10);
  EXPECT_EQ(FileBytes(),
            "Коэффициенты линеаризации\r\nxk[0]=1; yk[0]=5;\r\nпервая серия\r\n"
            "xk[1]=2; yk[1]=6;\r\n");
}

TEST_F(CalibrationTest, AFileThatCannotBeWrittenKeepsMemoCountersAndOldFile) {
  Take(5.0, 0);
  const std::string before = FileBytes();
  const std::string memoBefore = memo;
  // The lambda ends the full disk's lifetime before the checks, so the retry below can write
  // again.
  const PointOutcome failed = [&] {
    const testing::FullDisk full(0);
    return Take(6.0, 10);
  }();
  EXPECT_FALSE(failed.taken);
  ASSERT_TRUE(failed.message);
  EXPECT_NE(failed.message->find("k_linearize.txt"), std::string::npos) << *failed.message;
  EXPECT_EQ(memo, memoBefore);
  EXPECT_EQ(calibration.pointIndex(), 1);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(calibration.nextDueMs(), 100);  // only the first point's step waits

  ASSERT_TRUE(Take(6.0, 20).taken);
  // The retry gets index 1: the failed attempt used up no number.
  EXPECT_EQ(FileBytes(), before + "xk[1]=2; yk[1]=6;\r\n");
}

TEST_F(CalibrationTest, AMissingReadingIsShownOncePerRunAndSkipped) {
  const PointOutcome first = Take(std::nullopt, 0);
  EXPECT_FALSE(first.taken);
  ASSERT_TRUE(first.message);
  EXPECT_NE(first.message->find("S12-REM-LP_E*2"), std::string::npos);
  EXPECT_FALSE(Take(std::nullopt, 7000).message);
  EXPECT_FALSE(Take(std::nullopt, 14000).message);
  EXPECT_EQ(calibration.pointIndex(), 0);
  EXPECT_FALSE(calibration.nextDueMs());
  EXPECT_FALSE(fs::exists(dir / "k_linearize.txt"));

  ASSERT_TRUE(Take(1.0, 21000).taken);
  // The point taken just before ended the run of failures, so a new missing reading is reported
  // again.
  EXPECT_TRUE(Take(std::nullopt, 28000).message);
}

TEST_F(CalibrationTest, AClosedPortLosesTheStepButThePointStaysRecorded) {
  port.close();
  ASSERT_TRUE(Take(1.0, 0).taken);
  const std::optional<std::string> error = calibration.RunDue(100, &port);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("not open"), std::string::npos);
  EXPECT_EQ(calibration.pointIndex(), 1);
  EXPECT_TRUE(port.writes.empty());
  // The step is dropped once its time has come, even though sending failed; it is not tried again
  // when the port opens.
  EXPECT_FALSE(calibration.nextDueMs());
  // The result is an error text, so true here means the command was refused.
  EXPECT_TRUE(SendStepCommand(&port));
  port.open();
  EXPECT_FALSE(SendStepCommand(&port));
  EXPECT_EQ(port.written(), std::vector<uint8_t>{0x33});
}

// The timed run without a window: "Start" takes a point every 7 s, each point's step command
// leaves 100 ms later, "Stop" ends the points.
TEST(CalibrationRunTest, TakesAPointEverySevenSecondsAndStepsEachOneLater) {
  SampleCount count;
  Chart chart{count};
  // The three values are 10.5, 11.5 and 12.5, and all are visible. Nothing is appended later, so
  // each point of this run reads the last one, 12.5.
  for (int i = 0; i < 3; ++i) chart.store().editSeries(PosSeries12).append(10.5 + i);
  chart.view().setBottom({0, 480});
  const fs::path dir = testing::FreshDirectory("calibration_run");
  CalibrationRun run{chart, dir};
  testing::FakeSerialPort port;
  ASSERT_TRUE(port.open());
  run.setPort(&port);
  run.Start(0);
  std::vector<int64_t> runs;
  while (const std::optional<int64_t> due = run.nextDueMs()) {
    // A started run has a next point due until it is stopped, so the loop needs its own end, just
    // after the third step.
    if (*due > 21100) break;
    runs.push_back(*due);
    run.RunDue(*due);
  }
  // The first point comes one full interval after the start, not at once.
  EXPECT_EQ(runs, (std::vector<int64_t>{7000, 7100, 14000, 14100, 21000, 21100}));
  EXPECT_EQ(port.written(), (std::vector<uint8_t>{0x33, 0x33, 0x33}));
  EXPECT_EQ(run.memoText(),
            "Коэффициенты линеаризации\nxk[0]=1; yk[0]=12.5;\nxk[1]=2; yk[1]=12.5;\n"
            "xk[2]=3; yk[2]=12.5;");
  EXPECT_EQ(run.memoRevision(), 3u);
  run.Stop();
  EXPECT_FALSE(run.nextDueMs());
  fs::remove_all(dir);
}

TEST(CalibrationRunTest, AStepWithoutAPortIsReportedAndThePointStays) {
  SampleCount count;
  Chart chart{count};
  chart.store().editSeries(PosSeries12).append(1.0);
  chart.view().setBottom({0, 480});
  const fs::path dir = testing::FreshDirectory("calibration_run_no_port");
  CalibrationRun run{chart, dir};
  run.TakePoint(0);
  // The point was taken at 0, so its step is due at exactly 100. The run was given no port, which
  // ends in a status text and not in a lost point.
  run.RunDue(100);
  EXPECT_EQ(run.calibration().pointIndex(), 1);
  EXPECT_EQ(run.statusText(), "The calibration port is not open: the step command was not sent");
  fs::remove_all(dir);
}
}  // namespace
}  // namespace kalven6
