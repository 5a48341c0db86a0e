/*
 * Maintains block extremes level by level and answers range queries from them. Level 0 is computed
 * from the points and each higher level from the one below, so every update runs from level 0
 * upwards. Only complete blocks have entries; points of an unfinished block are read directly.
 */
#include "chart/decimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalven6 {

namespace {

// The cast rounds to nearest and may land above v, as 0.1 does; one float step down then restores
// the lower bound.
float FloatBelow(double v) {
  const float f = float(v);
  return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float FloatAbove(double v) {
  const float f = float(v);
  return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

// Goes run by run because values are contiguous only within a chunk. Needs last <= points.size().
MinMax ScanPoints(const ChunkedColumn<double>& points, size_t first, size_t last) {
  MinMax m;
  while (first < last) {
    const std::span<const double> run = points.run(first, last - first);
    const auto [lo, hi] = std::minmax_element(run.begin(), run.end());
    m.add(MinMax{*lo, *hi});
    first += run.size();
  }
  return m;
}

}  // namespace

void MinMaxPyramid::completeBlock(const ChunkedColumn<double>& points, int level, size_t index) {
  MinMax m;
  if (level == 0) {
    m = ScanPoints(points, index * kBlock, (index + 1) * kBlock);
  } else {
    const std::vector<Entry>& below = levels_[level - 1];
    for (size_t c = index * kFanout; c < (index + 1) * kFanout; ++c)
      m.add(MinMax{below[c].lo, below[c].hi});
  }
  std::vector<Entry>& entries = levels_[level];
  const Entry e{FloatBelow(m.lo), FloatAbove(m.hi)};
  // An existing index is a rewrite; otherwise index must equal entries.size(), as blocks complete
  // in order.
  if (index < entries.size())
    entries[index] = e;
  else
    entries.push_back(e);
}

void MinMaxPyramid::onAppend(const ChunkedColumn<double>& points) {
  const size_t count = points.size();
  for (int level = 0; level < kLevels; ++level) {
    const size_t size = blockSize(level);
    // Larger blocks are multiples of this one, so none of them can be complete either. At 128
    // points level 0 gets entry 3, level 1 gets entry 0, and level 2 stops the loop.
    if ((count & (size - 1)) != 0) return;
    completeBlock(points, level, count / size - 1);
  }
}

void MinMaxPyramid::onRewrite(const ChunkedColumn<double>& points, size_t i) {
  for (int level = 0; level < kLevels; ++level) {
    const size_t index = i / blockSize(level);
    if (index >= levels_[level].size()) return;
    completeBlock(points, level, index);
  }
}

void MinMaxPyramid::rebuild(const ChunkedColumn<double>& points) {
  clear();
  for (int level = 0; level < kLevels; ++level) {
    const size_t complete = points.size() / blockSize(level);
    levels_[level].reserve(complete);
    for (size_t index = 0; index < complete; ++index) completeBlock(points, level, index);
  }
}

void MinMaxPyramid::clear() {
  // Swapping with an empty vector releases the memory, which vector::clear would keep.
  for (std::vector<Entry>& entries : levels_) std::vector<Entry>().swap(entries);
}

void MinMaxPyramid::truncate(size_t n) {
  for (int level = 0; level < kLevels; ++level)
    levels_[level].resize(std::min(levels_[level].size(), n / blockSize(level)));
}

MinMax MinMaxPyramid::range(const ChunkedColumn<double>& points, size_t first, size_t last) const {
  last = std::min(last, points.size());
  if (first >= last) return {};
  MinMax m;
  // Points up to the first block boundary.
  const size_t aligned = (first + kBlock - 1) / kBlock * kBlock;
  // No whole block boundary lies inside the range, so its few points are scanned and the result is
  // exact.
  if (aligned >= last) return ScanPoints(points, first, last);
  m.add(ScanPoints(points, first, aligned));
  size_t i = aligned;
  // Climb while whole blocks of the next level fit, then walk down on the far side.
  int level = 0;
  // For [10, 300) the scan covers 10 to 31, level 0 takes three entries up to 128, and level 1
  // takes one up to 256. The way down adds one level-0 entry up to 288, and the last scan covers
  // 288 to 299.
  for (;;) {
    const size_t size = blockSize(level);
    const size_t up = size * kFanout;
    if (level + 1 < kLevels) {
      while (i % up != 0 && i + size <= last) {
        const Entry& e = levels_[level][i / size];
        m.add(MinMax{e.lo, e.hi});
        i += size;
      }
      if (i % up == 0 && i + up <= last) {
        ++level;
        continue;
      }
    }
    break;
  }
  for (; level >= 0; --level) {
    const size_t size = blockSize(level);
    while (i + size <= last) {
      const Entry& e = levels_[level][i / size];
      m.add(MinMax{e.lo, e.hi});
      i += size;
    }
  }
  m.add(ScanPoints(points, i, last));
  return m;
}

size_t MinMaxPyramid::bytesReserved() const {
  size_t bytes = 0;
  for (const std::vector<Entry>& entries : levels_) bytes += entries.capacity() * sizeof(Entry);
  return bytes;
}

}  // namespace kalven6
