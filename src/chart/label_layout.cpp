/*
 * Places labels greedily: each label becomes a half-open pixel span, is tested against the spans
 * already accepted, and either joins them or gets no place. Axis labels share one list of spans,
 * while mark labels have one list per row. The results keep the input's indices, so a caller can
 * match a label with its place.
 */
#include "chart/label_layout.h"

#include <algorithm>

namespace kalven6 {

namespace {

// [left, right) spans, kept apart by `gap`.
struct Span {
  int left;
  int right;
};

bool Clear(const std::vector<Span>& placed, const Span& s, int gap) {
  return std::none_of(placed.begin(), placed.end(), [&](const Span& p) {
    return s.left < p.right + gap && p.left < s.right + gap;
  });
}

}  // namespace

std::vector<std::optional<int>> PlaceAxisLabels(const std::vector<AxisLabel>& labels, int roomLeft,
                                                int roomRight, int gap) {
  std::vector<std::optional<int>> lefts(labels.size());
  std::vector<Span> placed;
  for (const bool keepPass : {true, false}) {
    for (size_t i = 0; i < labels.size(); ++i) {
      const AxisLabel& label = labels[i];
      if (label.keep != keepPass || label.width > roomRight - roomLeft) continue;
      // The width test above keeps the upper bound from falling below roomLeft, which std::clamp
      // does not allow. Centre 5 and width 20 in a room from 0 to 100 give -5, moved to 0.
      const int left =
          std::clamp(label.centre - label.width / 2, roomLeft, roomRight - label.width);
      const Span span{left, left + label.width};
      if (!Clear(placed, span, gap)) continue;
      placed.push_back(span);
      lefts[i] = left;
    }
  }
  return lefts;
}

std::vector<std::optional<int>> StaggerMarkLabels(const std::vector<MarkLabel>& labels, int rows,
                                                  int gap) {
  std::vector<std::optional<int>> chosen(labels.size());
  // A negative row count becomes zero here, since the cast would turn it into a huge size.
  std::vector<std::vector<Span>> placed(size_t(std::max(rows, 0)));
  for (size_t i = 0; i < labels.size(); ++i) {
    const Span span{labels[i].left, labels[i].left + labels[i].width};
    for (int row = 0; row < rows; ++row) {
      if (!Clear(placed[size_t(row)], span, gap)) continue;
      placed[size_t(row)].push_back(span);
      chosen[i] = row;
      break;
    }
  }
  return chosen;
}

}  // namespace kalven6
