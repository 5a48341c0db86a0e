/*
 * Checks the conversion of raw counts through a table of raw and distance pairs. The parameterized
 * suite runs counts through the start-up table, set up once and then only read. The other tests
 * look at that set-up, at the sort, and at small tables filled by hand, where BuildLinSegments
 * runs after the pairs are in place and before Linearize.
 */
#include "signal/linearize.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

struct LinCase {
  float x;
  int32_t expected;
};

class StartupLinTable : public ::testing::TestWithParam<LinCase> {
 protected:
  static void SetUpTestSuite() { SetUpLinTable(table_); }
  static LinTable table_;
};
LinTable StartupLinTable::table_;

TEST_P(StartupLinTable, MapsRawCount) {
  EXPECT_EQ(Linearize(table_, GetParam().x), GetParam().expected) << GetParam().x;
}

// Below the table and from its top on counts pass through; the bottom end jumps, the top does not.
INSTANTIATE_TEST_SUITE_P(Table, StartupLinTable,
                         ::testing::Values(LinCase{0, 0}, LinCase{17403, 17403},
                                           LinCase{17404, 18137}, LinCase{17405, 18149},
                                           LinCase{17463, 18870}, LinCase{18000, 24472},
                                           LinCase{20000, 36200}, LinCase{30000, 53077},
                                           LinCase{40592, 58455}, LinCase{63586, 63586},
                                           LinCase{63587, 63587}, LinCase{65535, 65535}));

TEST(LinTableSetUp, RescalesDistancesOntoRawScale) {
  LinTable t;
  SetUpLinTable(t);
  EXPECT_EQ(t.LinCount, 63);
  // The first distance lies one 63rd of the span above the bottom: 46183 / 63 is about 733.06,
  // giving 18137.06. That is why count 17404 jumps to 18137 in the cases above.
  EXPECT_NEAR(t.LinDist[0], 17404 + (63587 - 17404) / 63.0, 1e-9);
  EXPECT_EQ(t.LinDist[62], 63587.0);
}

// LinRaw has to move along with LinDist. The two pairs at distance 3.0 differ only in raw value,
// so 30 before 31 shows that ties keep their order.
TEST(LinTableSetUp, SortKeepsEqualDistancesInOrder) {
  LinTable t;
  t.LinCount = 4;
  const double dist[] = {3.0, 1.0, 3.0, 2.0};
  const int32_t raw[] = {30, 10, 31, 20};
  for (int i = 0; i < 4; ++i) {
    t.LinDist[i] = dist[i];
    t.LinRaw[i] = raw[i];
  }
  SortLinTable(t);
  const int32_t sorted[] = {10, 20, 30, 31};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.LinRaw[i], sorted[i]) << i;
}

struct SmallTableCase {
  const char* what;
  int32_t count;
  int32_t raw[3];
  double dist[3];
  float x;
  int32_t expected;
};

// Degenerate tables: empty maps to 0, one pair is the identity, a flat segment takes no input.
const SmallTableCase kSmallTables[] = {
    {"empty", 0, {}, {}, 1234.0f, 0},
    {"one pair, below", 1, {100}, {500.0}, 99.0f, 99},
    {"one pair, at", 1, {100}, {500.0}, 100.0f, 100},
    {"one pair, above", 1, {100}, {500.0}, 70000.0f, 70000},
    {"flat segment skipped", 3, {100, 100, 200}, {100.0, 150.0, 200.0}, 150.0f, 175},
};

TEST(LinTableEdges, SmallTables) {
  for (const SmallTableCase& c : kSmallTables) {
    LinTable t;
    t.LinCount = c.count;
    for (int i = 0; i < c.count; ++i) {
      t.LinRaw[i] = c.raw[i];
      t.LinDist[i] = c.dist[i];
    }
    BuildLinSegments(t);
    // In the flat-segment case 150 falls between the pairs (100, 150) and (200, 200), so the
    // result is 150 + 50 * 0.5 = 175.
    EXPECT_EQ(Linearize(t, c.x), c.expected) << c.what;
  }
}

// Both raw values are 100, so distance change over raw change would divide by zero; the segment
// gets a finite 1e8 instead.
TEST(LinTableEdges, FlatSegmentGetsLargeInverseSlope) {
  LinTable t;
  t.LinCount = 2;
  t.LinRaw[0] = t.LinRaw[1] = 100;
  t.LinDist[0] = 1.0;
  t.LinDist[1] = 2.0;
  BuildLinSegments(t);
  EXPECT_EQ(t.LinInvSlope[0], 1e8f);
}

}  // namespace
}  // namespace kalven6
