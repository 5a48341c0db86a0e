// Min/max decimation of one series: a pyramid of per-block extremes, so that the extremes of any
// point range cost a few dozen reads however long the range is. Level 0 holds one entry per 32
// points, each higher level one entry per 4 entries below (up to 131072 points). Entries are floats
// rounded outward (the minimum down, the maximum up), so a drawn envelope never cuts a stored
// point.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "chart/chunked_column.h"

namespace kalven6 {

// Extremes of a point range; empty when lo > hi.
struct MinMax {
  double lo = 1.0;
  double hi = 0.0;
  bool empty() const { return lo > hi; }
  void add(double v) {
    if (empty()) {
      lo = hi = v;
    } else {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  void add(const MinMax& m) {
    if (m.empty()) return;
    add(m.lo);
    add(m.hi);
  }
};

class MinMaxPyramid {
 public:
  static constexpr int kBlockBits = 5;   // 32 points per level-0 entry
  static constexpr int kFanoutBits = 2;  // 4 entries per entry of the next level
  static constexpr size_t kBlock = size_t{1} << kBlockBits;
  static constexpr size_t kFanout = size_t{1} << kFanoutBits;
  static constexpr int kLevels = 7;

  // Call after each append to `points`; amortised O(1): a level-0 entry is made when a block of
  // points completes, a higher entry when its children complete.
  void onAppend(const ChunkedColumn<double>& points);
  // Call after point i was rewritten in place.
  void onRewrite(const ChunkedColumn<double>& points, size_t i);
  // Recomputes everything (after a whole series was rewritten).
  void rebuild(const ChunkedColumn<double>& points);
  void clear();
  // Keeps the entries of blocks wholly within the first n points (after the points were cut to n);
  // appends then complete the others again.
  void truncate(size_t n);

  // Extremes of points [first, last) (clamped to the stored points).
  MinMax range(const ChunkedColumn<double>& points, size_t first, size_t last) const;

  size_t bytesReserved() const;

  // Points covered by one entry of a level.
  static constexpr size_t blockSize(int level) {
    return size_t{1} << (kBlockBits + kFanoutBits * level);
  }

 private:
  struct Entry {
    float lo, hi;
  };
  void completeBlock(const ChunkedColumn<double>& points, int level, size_t index);

  std::array<std::vector<Entry>, kLevels> levels_;
};

}  // namespace kalven6
