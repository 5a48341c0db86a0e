/*
 * Checks that a chart command recorded as a named step can be undone and redone exactly. Commands
 * run between the history's begin and end, and the chart is compared with copies taken before and
 * after them. Further tests cover several steps in a row, live samples arriving after a step, the
 * memory that steps hold, and a change made outside a step, which empties the history.
 */
#include "chart/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/chart_commands.h"
#include "chart/chart_fixture.h"
#include "chart/interaction.h"
#include "chart/refilter.h"

namespace kalven6 {
namespace {

using testing::ChartCopy;
using testing::CopyOf;

// A "Move" or "Scale" drag of the series at `position` by dy (axis units, upward).
void Drag(Chart& chart, CursorMode mode, int position, double dy) {
  // MousePress and MouseRelease are given just the chart, so mode, selection, axis and cursor must
  // be in the view before the press, and the cursor must move before the release.
  chart.view().setMode(mode);
  chart.view().setSelected(position);
  chart.view().setLeft({0, 100000});
  chart.view().moveCursor(0, 50000);
  MousePress(chart);
  chart.view().moveCursor(0, 50000 - dy);
  MouseRelease(chart);
}

class UndoTest : public testing::ChartFixture {
 protected:
  void SetUp() override {
    // More than one storage chunk, labels on S16 (time) and on S1 (numbers).
    Fill(70000);
    // S1 ends up 500 points longer than Fill left it, so restoring must cope with series of
    // different lengths.
    for (int32_t i = 0; i < 500; ++i)
      chart.store().editSeries(PosSeries1).append(i, LabelKind::Number, i);
  }
  void Run(const std::string& name, const std::function<void()>& command) {
    chart.history().begin(name);
    command();
    chart.history().end();
  }
  FilterBank filters;
  StationLogs logs;
};

// What a command works on.
struct Parts {
  Chart& c;
  FilterBank& f;
  StationLogs& l;
};

struct CommandCase {
  const char* name;
  std::function<void(const Parts&)> run;
};

// UndoTest already brings in gtest's Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class UndoEachCommandTest : public UndoTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(UndoEachCommandTest, UndoAndRedoGiveBackTheChartPointForPoint) {
  const ChartCopy before = CopyOf(chart);
  Run(GetParam().name, [&] { GetParam().run({chart, filters, logs}); });
  const ChartCopy after = CopyOf(chart);
  // A command that changed nothing would pass the comparisons below without testing them, and its
  // step would not be kept.
  ASSERT_NE(after, before);
  ASSERT_TRUE(chart.history().canUndo());
  EXPECT_EQ(chart.history().undoName(), GetParam().name);

  const uint64_t revision = chart.store().editRevision();
  EXPECT_TRUE(chart.history().undo());
  EXPECT_EQ(CopyOf(chart), before);
  EXPECT_GT(chart.store().editRevision(), revision);  // the views draw the chart again
  EXPECT_FALSE(chart.history().canUndo());
  EXPECT_EQ(chart.history().redoName(), GetParam().name);

  EXPECT_TRUE(chart.history().redo());
  EXPECT_EQ(CopyOf(chart), after);
  EXPECT_TRUE(chart.history().undo());
  EXPECT_EQ(CopyOf(chart), before);
  EXPECT_FALSE(chart.history().undo());

  // The decimation answers as that of a series built afresh from the same points.
  for (int p = 0; p < kSeriesCount; ++p) {
    // Equal points do not prove that the minima and maxima answered for a range are right again,
    // so these are compared over the whole series and two parts of it; with 70000 points the first
    // part is 23333 to 56000.
    ChartSeries fresh;
    fresh.assign(before.series[p].ys, LabelKind::None, {});
    const size_t n = fresh.count();
    for (const auto& [first, last] : {std::pair{size_t(0), n}, {n / 3, n - n / 5}, {n / 2, n}}) {
      const MinMax want = fresh.range(first, last);
      const MinMax got = chart.store().series(p).range(first, last);
      EXPECT_TRUE(want.lo == got.lo && want.hi == got.hi) << "series " << p << " " << first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoEachCommandTest,
    ::testing::Values(
        CommandCase{"Move", [](const Parts& s) { Drag(s.c, CursorMode::Move, PosSeries5, 700); }},
        CommandCase{"Scale",
                    [](const Parts& s) { Drag(s.c, CursorMode::Scale, PosSeries5, -900); }},
        CommandCase{"Redraw",
                    [](const Parts& s) {
                      s.c.view().setRedrawFactor(3);
                      Redraw(s.c);
                    }},
        CommandCase{
            "FILTR",
            [](const Parts& s) { Refilter(s.c.store(), s.f, RefilterCommand::RemLowPass); }},
        CommandCase{"S10 (from S16)",
                    [](const Parts& s) { Refilter(s.c.store(), s.f, RefilterCommand::HiPassS10); }},
        CommandCase{"Filtr_lin S14",
                    [](const Parts& s) { Refilter(s.c.store(), s.f, RefilterCommand::LinS14); }},
        CommandCase{"ADD", [](const Parts& s) { AppendRamp(s.c.store()); }},
        CommandCase{"Clear S16", [](const Parts& s) { ClearSeries16(s.c.store()); }},
        CommandCase{"CLEAR", [](const Parts& s) { ClearChart(s.c, s.l); }},
        CommandCase{"Clear", [](const Parts& s) { ClearSeries8(s.c); }},
        CommandCase{"Button25", [](const Parts& s) { ClearFromStart(s.c); }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
      // gtest takes only letters, digits and underscores here, which "S10 (from S16)" breaks, so
      // the row's index is used: "ADD" runs as Command6.
      return "Command" + std::to_string(info.index);
    });

TEST_F(UndoTest, StepsUndoAndRedoOneByOneInOrder) {
  std::vector<ChartCopy> states{CopyOf(chart)};
  Run("ADD", [&] { AppendRamp(chart.store()); });
  states.push_back(CopyOf(chart));
  Run("Move", [&] { Drag(chart, CursorMode::Move, PosSeries9, 300); });
  states.push_back(CopyOf(chart));
  Run("FILTR", [&] { Refilter(chart.store(), filters, RefilterCommand::RemLowPass); });
  states.push_back(CopyOf(chart));
  Run("CLEAR", [&] { ClearChart(chart, logs); });
  states.push_back(CopyOf(chart));

  for (size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(chart.history().undo());
    EXPECT_EQ(CopyOf(chart), states[k - 1]) << "after undoing step " << k;
  }
  for (size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(chart.history().redo());
    EXPECT_EQ(CopyOf(chart), states[k]) << "after redoing step " << k;
  }
  // A new step after an undo forgets what could have been redone.
  chart.history().undo();
  // The undo just before matters twice: it leaves CLEAR to be redone, so canRedo has something to
  // lose, and it brings S8 back, so this step changes the chart and is kept.
  Run("Clear", [&] { ClearSeries8(chart); });
  EXPECT_FALSE(chart.history().canRedo());
}

TEST_F(UndoTest, LiveSamplesAfterAStepStayAfterTheRestoredPoints) {
  const ChartCopy before = CopyOf(chart);
  Run("ADD", [&] { AppendRamp(chart.store()); });
  Fill(10);
  std::array<SeriesPart, kSeriesCount> live;
  for (int p = 0; p < kSeriesCount; ++p) {
    // The count is read per series because S1 is longer. The live points must be copied before the
    // undo, which takes the ramp out from in front of them.
    const size_t n = chart.store().series(p).count();
    live[p] = chart.store().series(p).part(n - 10, n);
  }
  ASSERT_TRUE(chart.history().undo());
  ChartCopy expected = before;
  for (int p = 0; p < kSeriesCount; ++p) expected.series[p] = Joined(before.series[p], live[p]);
  expected.sampleCount += 10;
  EXPECT_EQ(CopyOf(chart), expected);
}

TEST_F(UndoTest, AStepKeepsOnlyWhatItChanged) {
  Run("ADD", [&] { AppendRamp(chart.store()); });
  EXPECT_EQ(chart.history().bytesHeld(), 0u);  // an append keeps only the count
  // Read before the clear, which leaves S8 without points to count. With 8-byte doubles, 70000
  // points would hold 560000 bytes.
  const size_t s8 = chart.store().series(PosSeries8).count();
  Run("Clear", [&] { ClearSeries8(chart); });
  EXPECT_EQ(chart.history().bytesHeld(), s8 * sizeof(double));
  // "Move" of one point's worth of series keeps that series only.
  const size_t s5 = chart.store().series(PosSeries5).count();
  Run("Move", [&] { Drag(chart, CursorMode::Move, PosSeries5, 10); });
  EXPECT_EQ(chart.history().bytesHeld(), (s8 + s5) * sizeof(double));
  // A step that changed nothing is not kept.
  Run("Move", [&] { Drag(chart, CursorMode::ZoomX, PosSeries5, 10); });
  // Both drags are named "Move", so this name alone proves little: had the ZoomX step been kept,
  // the undo below would uncover the first "Move" instead of "Clear".
  EXPECT_EQ(chart.history().undoName(), "Move");
  chart.history().undo();
  EXPECT_EQ(chart.history().undoName(), "Clear");
}

TEST_F(UndoTest, AChangeOutsideTheHistoryEndsIt) {
  Run("Clear", [&] { ClearSeries8(chart); });
  // Live samples appended after a step leave it usable, but a style set outside begin and end
  // drops it.
  chart.store().setStyle(PosSeries8, DefaultSeriesStyle(PosSeries8));
  EXPECT_FALSE(chart.history().canUndo());
  EXPECT_FALSE(chart.history().undo());
}

}  // namespace
}  // namespace kalven6
