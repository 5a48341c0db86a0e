/*
 * Runs each refilter command on a small filled chart and checks it against a second FilterBank
 * stepped by hand through ReferenceStep with the same inputs. Filters carry state from one input
 * to the next, so the bank under test and the reference must see identical values in identical
 * order. Each parameterised test ends by comparing the two states; the remaining tests cover
 * repeated runs, the ramp and clearing.
 */
#include "chart/refilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/chart_fixture.h"

namespace kalven6 {
namespace {

using testing::KnownValue;

// What each command feeds its filter and where the result goes, stepped on a reference bank.
struct CommandCase {
  RefilterCommand command;
  int source;
  int target;
  // For HiPassS10 this includes the target itself, which is why the check over the other series
  // skips the target.
  std::vector<int> emptied;
  bool targetKept;  // the target is not emptied first: results follow its points
};

// Advances the filter it reads, so one call consumes one input. RemLowPass feeds the distance from
// 32768 times 20, so 33000 goes in as 232 * 20 = 4640; HiPassS10 adds 32768 to the filter's output
// instead.
double ReferenceStep(FilterBank& f, RefilterCommand command, double v) {
  switch (command) {
    case RefilterCommand::RemLowPass:
      return f.FiltrRemLowPass.Step(std::fabs(v - 32768) * 20);
    case RefilterCommand::HiPassS10:
      return f.FiltrVcnlHiPass.Step(v) + 32768;
    case RefilterCommand::LinS14:
      return f.FiltrLinS14.Step(v);
  }
  return 0;
}

const CommandCase kCases[] = {
    {RefilterCommand::RemLowPass, PosSeries8, PosSeries9, {PosSeries13, PosSeries1}, true},
    {RefilterCommand::HiPassS10, PosSeries16, PosSeries9, {PosSeries9}, false},
    {RefilterCommand::LinS14, PosSeries13, PosSeries12, {}, true},
};

class RefilterTest : public testing::ChartFixture,
                     public ::testing::WithParamInterface<CommandCase> {
 protected:
  // The filter this command steps gives the same output as the reference for one more input.
  void ExpectSameFilterState(FilterBank& reference) {
    // The probe itself steps both filters, so this has to be the last use of either bank in a
    // test.
    const CommandCase c = GetParam();
    EXPECT_EQ(ReferenceStep(bank, c.command, 40000), ReferenceStep(reference, c.command, 40000));
  }
  FilterBank bank;
};

TEST_P(RefilterTest, AppendsOneFilteredPointPerSourcePointButTheLast) {
  const CommandCase c = GetParam();
  Fill(5);
  // Earlier history of the shared instance (the live chain's) carries into the command.
  FilterBank reference;
  for (double v : {33000.0, 34000.0}) {
    ReferenceStep(bank, c.command, v);
    ReferenceStep(reference, c.command, v);
  }
  const RefilterResult r = Refilter(chart.store(), bank, c.command);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.appended, 4u);

  // A kept target still holds its five filled points, so results sit at 5 to 8; an emptied one has
  // them at 0 to 3.
  const size_t before = c.targetKept ? 5 : 0;
  const ChartSeries& out = chart.store().series(c.target);
  ASSERT_EQ(out.count(), before + 4);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(out.y(before + i), ReferenceStep(reference, c.command, KnownValue(c.source, i))) << i;
    EXPECT_EQ(out.labelText(before + i), "");
  }
  for (int p = 0; p < kSeriesCount; ++p) {
    if (p == c.target) continue;
    const bool emptied = std::find(c.emptied.begin(), c.emptied.end(), p) != c.emptied.end();
    EXPECT_EQ(chart.store().series(p).count(), emptied ? 0u : 5u) << kSeriesTable[p].name;
  }
  EXPECT_EQ(state.GlobalDataLen, 5);
  ExpectSameFilterState(reference);
}

TEST_P(RefilterTest, FewerThanTwoPointsAppendNothingAfterEmptying) {
  const CommandCase c = GetParam();
  // The only point is also the last one, which is never filtered, yet the emptying still takes
  // place.
  Fill(1);
  const RefilterResult r = Refilter(chart.store(), bank, c.command);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.appended, 0u);
  EXPECT_EQ(chart.store().series(c.target).count(), c.targetKept ? 1u : 0u);
  for (int p : c.emptied) EXPECT_EQ(chart.store().series(p).count(), 0u) << kSeriesTable[p].name;
  FilterBank untouched;
  ExpectSameFilterState(untouched);
}

TEST_P(RefilterTest, ShortSourceEndsAtTheFirstMissingPointKeepingWhatWasDone) {
  const CommandCase c = GetParam();
  if (c.source == PosSeries16) GTEST_SKIP() << "the source fixes the length itself";
  Fill(6);
  // Six samples call for five results, but the source now holds only indices 0 and 1. The read at
  // index 2 of a series of 2 stops the run, leaving two results appended and the filter advanced
  // by just those two inputs.
  chart.store().editSeries(c.source).clear();
  for (int i = 0; i < 2; ++i) chart.store().editSeries(c.source).append(KnownValue(c.source, i));
  const RefilterResult r = Refilter(chart.store(), bank, c.command);
  EXPECT_EQ(r.appended, 2u);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(*r.error, OutOfRangeText(2, 2));
  EXPECT_EQ(chart.store().series(c.target).count(), (c.targetKept ? 6u : 0u) + 2u);
  FilterBank reference;
  for (int i = 0; i < 2; ++i) ReferenceStep(reference, c.command, KnownValue(c.source, i));
  ExpectSameFilterState(reference);
}

TEST_P(RefilterTest, SlicesGiveTheSameResultAsOneGo) {
  const CommandCase c = GetParam();
  Fill(40);
  SampleCount otherCount;
  Chart other(otherCount);
  testing::CopyPoints(chart, other);
  FilterBank otherBank;
  Refilter(other.store(), otherBank, c.command);

  RefilterRun run(chart.store(), bank, c.command);
  EXPECT_EQ(run.total(), 39u);
  int slices = 0;
  while (!run.Step(7)) ++slices;
  // Step returns true once the run is finished: 39 = 5 * 7 + 4, so five calls leave work over and
  // the sixth does the last four points.
  EXPECT_EQ(slices, 5);
  EXPECT_EQ(run.processed(), 39u);
  ASSERT_EQ(chart.store().series(c.target).count(), other.store().series(c.target).count());
  for (size_t i = 0; i < other.store().series(c.target).count(); ++i)
    EXPECT_EQ(chart.store().series(c.target).y(i), other.store().series(c.target).y(i)) << i;
  ExpectSameFilterState(otherBank);
}

INSTANTIATE_TEST_SUITE_P(Commands, RefilterTest, ::testing::ValuesIn(kCases));

class RefilterCommandsTest : public testing::ChartFixture {
 protected:
  FilterBank bank;
};

TEST_F(RefilterCommandsTest, FiltrTwiceAppendsASecondRunWithTheStateTheFirstLeft) {
  Fill(5);
  Refilter(chart.store(), bank, RefilterCommand::RemLowPass);
  Refilter(chart.store(), bank, RefilterCommand::RemLowPass);
  FilterBank reference;
  const ChartSeries& out = chart.store().series(PosSeries9);
  ASSERT_EQ(out.count(), 5u + 4u + 4u);
  // The reference is not reset between runs, though the same four source points are fed again; the
  // second run's results start at 5 + 4 = 9.
  for (size_t run = 0; run < 2; ++run)
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(out.y(5 + run * 4 + i),
                reference.FiltrRemLowPass.Step(std::fabs(KnownValue(PosSeries8, i) - 32768) * 20));
}

TEST_F(RefilterCommandsTest, HiPassOfFivePointsLeavesExactlyFour) {
  Fill(5);
  Refilter(chart.store(), bank, RefilterCommand::HiPassS10);
  EXPECT_EQ(chart.store().series(PosSeries9).count(), 4u);
}

TEST_F(RefilterCommandsTest, AddAppendsTheRampBehindWhatIsThere) {
  Fill(3);
  AppendRamp(chart.store());
  const ChartSeries& s = chart.store().series(PosSeries11);
  ASSERT_EQ(s.count(), 3u + 25000u);
  EXPECT_EQ(s.y(3), 0.0);
  EXPECT_EQ(s.y(4), 2.0);
  // The ramp climbs by 2 from 0, so its last value is 2 * 24999.
  EXPECT_EQ(s.y(3 + 24999), 49998.0);
  EXPECT_EQ(s.labelText(4), "");
}

TEST_F(RefilterCommandsTest, ClearEmptiesSeries16OnlyAndKeepsTheCount) {
  Fill(4);
  ClearSeries16(chart.store());
  EXPECT_EQ(chart.store().series(PosSeries16).count(), 0u);
  // Starting at 1 leaves out just PosSeries16, which is position 0.
  for (int p = 1; p < kSeriesCount; ++p) EXPECT_EQ(chart.store().series(p).count(), 4u);
  EXPECT_EQ(state.GlobalDataLen, 4);
}

}  // namespace
}  // namespace kalven6
