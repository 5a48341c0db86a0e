// Where the axis' and the marks' texts go: none covers another, none is cut off at an edge.
#include "chart/label_layout.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

using Lefts = std::vector<std::optional<int>>;

// Each input is a centre and a width, with a flag that gives a label precedence; each result is a
// left edge, or nothing when the label is left out.
TEST(LabelLayoutTest, AxisLabelsStayInTheRoomAndApart) {
  struct Case {
    const char* what;
    std::vector<AxisLabel> labels;
    Lefts lefts;
  };
  // The label at 205 would start at 155, only 5 after the one before ends at 150, and the gap
  // asked for is 8.
  const Case cases[] = {
      {"apart and inside: centred", {{100, 40}, {300, 40}}, {80, 280}},
      {"the first at the left edge moves in", {{10, 120, true}, {400, 40}}, {0, 380}},
      {"the last at the right edge moves in", {{100, 40}, {990, 60}}, {80, 940}},
      {"one covering the one before is left out",
       {{100, 100}, {180, 100}, {400, 100}},
       {50, std::nullopt, 350}},
      {"closer than the gap is covering", {{100, 100}, {205, 100}}, {50, std::nullopt}},
      {"the date goes in first", {{100, 100}, {180, 160, true}}, {std::nullopt, 100}},
      {"wider than the room is left out", {{500, 1200}}, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceAxisLabels(c.labels, 0, 1000, 8), c.lefts);
  }
}

TEST(LabelLayoutTest, MarkLabelsStaggerDownAndDropWhenNoRowIsFree) {
  struct Case {
    const char* what;
    std::vector<MarkLabel> labels;
    int rows;
    Lefts placed;
  };
  // A label 80 wide takes 88 with the gap, so one at 60 goes down a row and one at 120 fits the
  // first row again; with two rows, the one at 40 finds both taken.
  const Case cases[] = {
      {"apart: one row", {{0, 50}, {100, 50}}, 3, {0, 0}},
      {"at one sample: a row each", {{10, 50}, {10, 50}, {10, 50}}, 3, {0, 1, 2}},
      {"overlapping: the next row", {{0, 80}, {60, 80}, {120, 80}}, 3, {0, 1, 0}},
      {"no row free: left out", {{0, 80}, {20, 80}, {40, 80}}, 2, {0, 1, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StaggerMarkLabels(c.labels, c.rows, 8), c.placed);
  }
}

}  // namespace
}  // namespace kalven6
