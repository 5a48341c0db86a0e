// The series colour palettes a chart can take. "исходная" is each series' own colour of the series
// table (the default; some repeat, the series then differ by line width). "различимая" gives every
// series a colour of its own, all at least 3:1 in contrast against both a white and a dark
// (#1e1e1e) background and far apart in hue and lightness; the acceleration axes keep the
// orientation view's blue X, green Y and red Z.
#pragma once

#include <array>
#include <cstdint>

#include "base/caption.h"
#include "base/series_table.h"

namespace kalven6 {

struct SeriesRgb {
  uint8_t r, g, b;
  bool operator==(const SeriesRgb&) const = default;
};

enum class SeriesPalette : uint8_t { Original, Distinct };

inline constexpr std::array<const char*, 2> kSeriesPaletteCaptions = {
    KALVEN6_CAPTION("Caption", "исходная"), KALVEN6_CAPTION("Caption", "различимая")};

// By list position, as the series table.
inline constexpr std::array<SeriesRgb, kSeriesCount> kDistinctSeriesColours = {{
    {138, 109, 20},   // S16
    {24, 142, 165},   // S13
    {219, 110, 0},    // S1
    {10, 92, 255},    // S2 ACC X
    {0, 173, 0},      // S3 ACC Y
    {250, 0, 0},      // S4 ACC Z
    {205, 122, 106},  // S5
    {0, 137, 235},    // S6
    {0, 128, 74},     // S7
    {255, 71, 87},    // S8
    {156, 62, 187},   // S9
    {167, 0, 250},    // S10
    {255, 10, 214},   // S11
    {209, 117, 178},  // S15
    {132, 158, 0},    // S12
    {255, 41, 148},   // S14
}};

constexpr SeriesRgb PaletteColour(SeriesPalette palette, int position) {
  if (palette == SeriesPalette::Distinct) return kDistinctSeriesColours[size_t(position)];
  const SeriesDef& def = kSeriesTable[size_t(position)];
  return {def.r, def.g, def.b};
}

}  // namespace kalven6
