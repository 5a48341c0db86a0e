/*
 * Compares the extremes that ChartSeries gives for index ranges and drawing columns with those of
 * the stored points. BruteForce reads the points one by one for the exact answer, and
 * ExpectEnclosing sets how far the decimated one may differ. The column tests then measure against
 * range, which the tests before them check.
 */
#include "chart/decimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "chart/chart_series.h"

namespace kalven6 {
namespace {

// The end is cut to the count, so a range beyond the data gives an empty result instead of reading
// past the end.
MinMax BruteForce(const ChartSeries& s, size_t first, size_t last) {
  MinMax m;
  for (size_t i = first; i < std::min(last, s.count()); ++i) m.add(s.y(i));
  return m;
}

// The decimated extremes enclose the exact ones and differ from them by at most a float step.
void ExpectEnclosing(const ChartSeries& s, size_t first, size_t last) {
  const MinMax exact = BruteForce(s, first, last);
  const MinMax got = s.range(first, last);
  ASSERT_EQ(exact.empty(), got.empty()) << first << ".." << last;
  if (exact.empty()) return;
  EXPECT_LE(got.lo, exact.lo) << first << ".." << last;
  EXPECT_GE(got.hi, exact.hi) << first << ".." << last;
  EXPECT_NEAR(got.lo, exact.lo, 0.01) << first << ".." << last;
  EXPECT_NEAR(got.hi, exact.hi, 0.01) << first << ".." << last;
}

class DecimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed repeats the same values in each run. Thirds are mostly not exact floats, so
    // rounding comes into play; below 21845 a float step is under 0.002, well within the 0.01
    // allowed.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(0.0, 65535.0);
    for (int i = 0; i < 300'000; ++i) s.append(value(rng) / 3.0);
  }
  void ExpectRandomRanges(int count) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> at(0, s.count() + 50);
    for (int k = 0; k < count; ++k) {
      size_t a = at(rng), b = at(rng);
      if (a > b) std::swap(a, b);
      ExpectEnclosing(s, a, b);
    }
  }
  ChartSeries s;
};

TEST_F(DecimationTest, RangesOfAnyLengthMatchTheStoredPoints) {
  ExpectRandomRanges(2000);
  for (auto [a, b] : {std::pair<size_t, size_t>{0, 0},
                      {0, 1},
                      {31, 33},
                      {0, 300'000},
                      {8191, 139'265},
                      {131'072, 262'144},
                      {299'999, 400'000}})
    ExpectEnclosing(s, a, b);
}

TEST_F(DecimationTest, RewritesKeepTheDecimationExact) {
  ASSERT_TRUE(s.setY(140'000, 1e6));
  ASSERT_TRUE(s.setY(5, -1e6));
  EXPECT_FALSE(s.setY(s.count(), 0.0));
  // Exact comparison works because a float holds 1e6 exactly.
  EXPECT_EQ(s.range(0, s.count()).hi, 1e6);
  EXPECT_EQ(s.range(0, s.count()).lo, -1e6);
  // Each point moves, so extremes kept from before would be wrong; near -70000 a float step is
  // 0.0078, still below 0.01.
  s.transform([](double y) { return y - 70000.0; });
  ExpectRandomRanges(300);
  s.clear();
  EXPECT_TRUE(s.range(0, 10).empty());
}

}  // namespace
}  // namespace kalven6

namespace kalven6 {
namespace {

TEST_F(DecimationTest, ColumnExtentsCoverTheWindowWithinASnappedBlock) {
  for (double perColumn : {0.4, 30.0, 720.0, 20000.0}) {
    std::vector<MinMax> columns(size_t(double(s.count()) / perColumn) + 2);
    s.columnExtents(0.0, perColumn, 0, columns);
    MinMax all;
    for (size_t c = 0; c < columns.size(); ++c) {
      all.add(columns[c]);
      if (columns[c].empty()) continue;
      // Edges move by at most a quarter column.
      const double from = std::max(0.0, c * perColumn - perColumn / 4 - 1);
      // At 720 samples a column, column 2 covers 1440 to 2160 and may draw on 1259 to 2341, the
      // extra 1 allowing for whole indices.
      const double to = (c + 1) * perColumn + perColumn / 4 + 1;
      const MinMax wide = s.range(size_t(from), size_t(to));
      EXPECT_GE(columns[c].lo, wide.lo) << perColumn << " column " << c;
      EXPECT_LE(columns[c].hi, wide.hi) << perColumn << " column " << c;
    }
    // The checks above only bound each column from outside; this one fails if the highest or
    // lowest point is in no column.
    EXPECT_NEAR(all.lo, s.range(0, s.count()).lo, 0.01) << perColumn;
    EXPECT_NEAR(all.hi, s.range(0, s.count()).hi, 0.01) << perColumn;
  }
}

// A strip of columns asked for alone gets the extents it gets within the whole window, so a
// redrawn strip matches a whole drawing.
TEST_F(DecimationTest, ColumnsAskedForAloneMatchTheWholeWindow) {
  for (double perColumn : {0.4, 2.7, 30.0, 720.0}) {
    const double x0 = 1234.5;
    std::vector<MinMax> whole(600);
    s.columnExtents(x0, perColumn, 0, whole);
    // A column's edges have to follow from its number in the window, not from where the strip
    // starts.
    for (size_t first : {0u, 1u, 17u, 333u}) {
      std::vector<MinMax> strip(40);
      s.columnExtents(x0, perColumn, first, strip);
      for (size_t k = 0; k < strip.size(); ++k) {
        EXPECT_EQ(strip[k].lo, whole[first + k].lo) << perColumn << " column " << first + k;
        EXPECT_EQ(strip[k].hi, whole[first + k].hi) << perColumn << " column " << first + k;
      }
    }
  }
}

}  // namespace
}  // namespace kalven6
