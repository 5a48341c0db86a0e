// Where the chart's texts go so that none covers another: the bottom axis' tick labels along one
// row, the marks' texts in rows under the plot's top. A label that cannot be placed without
// covering another is left out (its tick line or mark line stays); nothing is drawn beyond the
// room given, so the first and last labels are never cut off.
#pragma once

#include <optional>
#include <vector>

namespace kalven6 {

// A tick label: centred on its tick where there is room, `width` pixels wide; a `keep` label (the
// one naming the date) goes in before the others.
struct AxisLabel {
  int centre = 0;
  int width = 0;
  bool keep = false;
};

// The left edge of each label (none: left out), all within [roomLeft, roomRight): a label at
// either end is moved inward as far as it must, and labels closer than `gap` to one already
// placed are left out, the `keep` ones placed first, then the rest from left to right.
std::vector<std::optional<int>> PlaceAxisLabels(const std::vector<AxisLabel>& labels, int roomLeft,
                                                int roomRight, int gap);

// A mark's text: from `left`, `width` pixels wide.
struct MarkLabel {
  int left = 0;
  int width = 0;
};

// The row of each mark's text (none: left out): the first of `rows` rows where it keeps `gap`
// from every text already there, the marks taken in the order given.
std::vector<std::optional<int>> StaggerMarkLabels(const std::vector<MarkLabel>& labels, int rows,
                                                  int gap);

}  // namespace kalven6
