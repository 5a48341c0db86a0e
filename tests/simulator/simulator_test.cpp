/*
 * Runs the simulator into the fixture's chart with a predictable generator, so that values,
 * labels, window jumps and undo can be checked exactly. Each run appends 450 steps after whatever
 * the chart already holds and takes four draws per step, which lets the tests work out the step
 * from the number of draws. The last test checks the clock-seeded generator by itself.
 */
#include "simulator/simulator.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/chart_fixture.h"

namespace kalven6 {
namespace {

// Draws 0, 1, 2, ...: step i draws 4i .. 4i + 3.
struct CountingDraw {
  uint32_t next = 0;
  RandomDraw draw() {
    // The returned generator points back at this object, so its copies share one sequence and the
    // object must outlive them.
    return [this] { return next++; };
  }
};

class SimulatorTest : public testing::ChartFixture {
 protected:
  // The counter is not reset, so a second run in the same test would go on from draw 1800.
  void Run() { Simulate(chart.store(), counter.draw()); }
  double Max(int position) const {
    double m = 0;
    for (size_t i = 0; i < chart.store().series(position).count(); ++i)
      m = std::max(m, chart.store().series(position).y(i));
    return m;
  }
  CountingDraw counter;
};

TEST_F(SimulatorTest, AppendsTheTableValuesWithTheDrawsOfEachStep) {
  Run();
  EXPECT_EQ(counter.next, 4u * 450u);
  EXPECT_EQ(state.GlobalDataLen, 450);
  EXPECT_EQ(chart.store().series(PosSeries13).count(), 0u);
  for (int p = 0; p < kSeriesCount; ++p)
    if (p != PosSeries13) {
      EXPECT_EQ(chart.store().series(p).count(), 450u) << kSeriesTable[p].name;
    }

  struct Expected {
    int position;
    double (*value)(double i);
  };
  // Series1 shows the remainder at work: step 250 draws 1000, which adds 0, giving 1250. The
  // values are whole numbers, so they compare exactly as doubles.
  const Expected table[] = {
      {PosSeries1, [](double i) { return 5 * i + double(uint32_t(4 * i) % 1000); }},
      {PosSeries2, [](double i) { return 20 * i + double(uint32_t(4 * i + 1) % 5000); }},
      {PosSeries3, [](double i) { return 30 * i + double(uint32_t(4 * i + 2) % 5000); }},
      {PosSeries4, [](double i) { return 40 * i + double(uint32_t(4 * i + 3) % 5000); }},
      {PosSeries5, [](double i) { return 50 * i; }},
      {PosSeries6, [](double i) { return 60 * i; }},
      {PosSeries7, [](double i) { return 70 * i; }},
      {PosSeries8, [](double i) { return 80 * i; }},
      {PosSeries9, [](double i) { return i == 200 ? 47000.0 : 20000.0; }},
      {PosSeries10, [](double i) { return 100 * i; }},
      {PosSeries11, [](double i) { return 110 * i; }},
      {PosSeries12, [](double i) { return i > 400 && i < 420 ? 120 * i : 0.0; }},
      {PosSeries14, [](double i) { return 130 * i; }},
      {PosSeries15, [](double i) { return i > 300 && i < 320 ? 140 * i : 0.0; }},
      {PosSeries16, [](double) { return 50000.0; }},
  };
  for (const Expected& e : table)
    for (int i = 0; i < 450; ++i)
      ASSERT_EQ(chart.store().series(e.position).y(size_t(i)), e.value(i))
          << kSeriesTable[e.position].name << " step " << i;
}

TEST_F(SimulatorTest, LabelsSeries1WithTheCountBeforeEachStep) {
  Fill(7);
  Run();
  const ChartSeries& s1 = chart.store().series(PosSeries1);
  // Seven points are there already, so the run's first step has index 7 and its last 7 + 449 =
  // 456.
  EXPECT_EQ(s1.labelText(7), "7");
  EXPECT_EQ(s1.labelText(7 + 449), "456");
  EXPECT_EQ(chart.store().series(PosSeries2).labelText(7), "");
  EXPECT_EQ(state.GlobalDataLen, 457);
}

TEST_F(SimulatorTest, LargestValuesStayOnTheLeftAxis) {
  Run();
  // Ramps peak at the last step, 130 * 449 = 58370; bursts peak at their last nonzero step, 120 *
  // 419 = 50280 and 140 * 319 = 44660.
  EXPECT_EQ(Max(PosSeries14), 58370.0);
  EXPECT_EQ(Max(PosSeries12), 50280.0);
  EXPECT_EQ(Max(PosSeries11), 49390.0);
  EXPECT_EQ(Max(PosSeries15), 44660.0);
  int burst12 = 0, burst15 = 0;
  for (size_t i = 0; i < 450; ++i) {
    burst12 += chart.store().series(PosSeries12).y(i) != 0 ? 1 : 0;
    burst15 += chart.store().series(PosSeries15).y(i) != 0 ? 1 : 0;
  }
  // Both bounds are exclusive: steps 401 to 419 here, and 301 to 319 for Series15.
  EXPECT_EQ(burst12, 19);
  EXPECT_EQ(burst15, 19);
}

TEST_F(SimulatorTest, WindowStaysPinnedThenJumpsEvery121Points) {
  Run();
  EXPECT_EQ(chart.view().bottom(), (AxisRange{0, 480}));
  // The generator sees the window at the start of every step: the one the rule left for the
  // point before, n - 1.
  std::vector<std::pair<int32_t, AxisRange>> jumps;
  AxisRange last = chart.view().bottom();
  uint32_t draws = 0;
  Simulate(chart.store(), [&] {
    // Only the first of a step's four draws looks at the window. The count is then the index of
    // the point about to be added, hence the - 1 for the point that caused the jump.
    if (draws++ % 4 == 0 && !(chart.view().bottom() == last)) {
      last = chart.view().bottom();
      jumps.push_back({state.GlobalDataLen - 1, last});
    }
    return 0u;
  });
  ASSERT_EQ(jumps.size(), 4u);
  // Point 481 is the first past 480; the window keeps its width of 480 and ends 120 beyond that
  // point, at 601. The next jump therefore comes at 602.
  EXPECT_EQ(jumps[0], (std::pair<int32_t, AxisRange>{481, {121, 601}}));
  EXPECT_EQ(jumps[1], (std::pair<int32_t, AxisRange>{602, {242, 722}}));
  EXPECT_EQ(jumps[2], (std::pair<int32_t, AxisRange>{723, {363, 843}}));
  EXPECT_EQ(jumps[3], (std::pair<int32_t, AxisRange>{844, {484, 964}}));
  // A jump made by the very last point would come after the final draw, so the window is checked
  // once more here.
  EXPECT_EQ(chart.view().bottom(), (AxisRange{484, 964}));
  EXPECT_EQ(state.GlobalDataLen, 900);
}

// A run is one step of the chart's undo history: undo gives back the chart point for point
// (Series1's labels and `GlobalDataLen` too), redo the run's points.
TEST_F(SimulatorTest, ARunIsUndoneAndRedonePointForPoint) {
  Fill(100);
  const testing::ChartCopy before = testing::CopyOf(chart);
  chart.history().record("Симуляция", [this] { Run(); });
  const testing::ChartCopy after = testing::CopyOf(chart);
  // Without a visible change, the undo and redo checks below would prove nothing.
  ASSERT_NE(after, before);
  ASSERT_TRUE(chart.history().undo());
  EXPECT_EQ(testing::CopyOf(chart), before);
  ASSERT_TRUE(chart.history().redo());
  EXPECT_EQ(testing::CopyOf(chart), after);
  EXPECT_EQ(chart.history().bytesHeld(), 0u);  // appends keep only the counts
}

TEST(ClockSeededDrawTest, TheSameSecondDrawsTheSameTerms) {
  RandomDraw a = ClockSeededDraw(1700000000);
  RandomDraw b = ClockSeededDraw(1700000000);
  RandomDraw c = ClockSeededDraw(1700000001);
  std::vector<uint32_t> va, vb, vc;
  for (int k = 0; k < 8; ++k) {
    va.push_back(a());
    vb.push_back(b());
    vc.push_back(c());
  }
  EXPECT_EQ(va, vb);
  // Whole sequences are compared, so single terms may coincide; one differing term is enough.
  EXPECT_NE(va, vc);
}

}  // namespace
}  // namespace kalven6
