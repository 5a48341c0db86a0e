/*
 * Builds the proximity linearization table and maps single counts through it. Set-up fills the
 * pairs, rescales the distances, sorts and then derives the segments; that order matters because
 * each segment is computed from neighbouring pairs. Linearize only reads the finished table,
 * inverting the line of the segment that holds the count.
 */
#include "signal/linearize.h"

#include <array>
#include <utility>

namespace kalven6 {

namespace {

// Raw count at calibration steps 1 to 63.
constexpr std::array<int32_t, 63> kStartupRaw = {
    17404, 17463, 17523, 17584, 17651, 17718, 17789, 17867, 17946, 18030, 18117, 18211, 18307,
    18408, 18512, 18622, 18736, 18858, 18985, 19119, 19260, 19404, 19560, 19719, 19889, 20062,
    20254, 20460, 20677, 20914, 21156, 21415, 21685, 21970, 22276, 22602, 22952, 23329, 23738,
    24176, 24659, 25181, 25739, 26332, 26981, 27694, 28486, 29357, 30326, 31378, 32522, 33826,
    35246, 36832, 38570, 40592, 42868, 45383, 48202, 51448, 55081, 59151, 63587,
};

}  // namespace

void SetUpLinTable(LinTable& table) {
  table.LinCount = int32_t(kStartupRaw.size());
  for (int32_t j = 0; j < table.LinCount; ++j) {
    table.LinRaw[j] = kStartupRaw[j];
    table.LinDist[j] = double(j + 1);
  }
  const double r0 = table.LinRaw[0];
  const double rl = table.LinRaw[table.LinCount - 1];
  const double dl = table.LinDist[table.LinCount - 1];
  for (int32_t j = 0; j < table.LinCount; ++j) {
    // Steps end up 46183 / 63, about 733.06 counts apart: step 1 becomes about 18137.06 and step
    // 63 lands on 63587.
    table.LinDist[j] = r0 + table.LinDist[j] * (rl - r0) / dl;
  }
  SortLinTable(table);
  BuildLinSegments(table);
}

void SortLinTable(LinTable& table) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int32_t i = 0; i + 1 < table.LinCount; ++i) {
      if (table.LinDist[i] > table.LinDist[i + 1]) {
        std::swap(table.LinDist[i], table.LinDist[i + 1]);
        std::swap(table.LinRaw[i], table.LinRaw[i + 1]);
        swapped = true;
      }
    }
  }
}

void BuildLinSegments(LinTable& table) {
  if (table.LinCount < 2) return;
  for (int32_t i = 0; i + 1 < table.LinCount; ++i) {
    const float rise = float(table.LinRaw[i + 1] - table.LinRaw[i]);
    const float run = float(table.LinDist[i + 1] - table.LinDist[i]);
    const float slope = rise / run;
    // Equal neighbouring raw counts would divide by zero here. Linearize cannot pick such a
    // segment, since its half-open raw interval is empty.
    table.LinInvSlope[i] = slope == 0.0f ? 1e8f : 1.0f / slope;
    table.LinOffset[i] = float(table.LinRaw[i]) - float(double(slope) * table.LinDist[i]);
  }
}

int32_t Linearize(const LinTable& table, float x) {
  if (table.LinCount < 1) return 0;
  const int32_t last = table.LinCount - 1;
  const double v = x;
  if (v < table.LinRaw[0] || v >= table.LinRaw[last]) return int32_t(x);
  for (int32_t i = 0; i < last; ++i) {
    if (table.LinRaw[i] <= v && v < table.LinRaw[i + 1]) {
      return int32_t((v - double(table.LinOffset[i])) * double(table.LinInvSlope[i]));
    }
  }
  // Only NaN gets here: it fails both range tests above and matches no segment, while other values
  // in range fall into one.
  return 0;
}

}  // namespace kalven6
