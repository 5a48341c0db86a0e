// The sixteen chart series in list order (position 0-15). Commands that address a series by
// position, the chart, the chart file, the CSV columns and the series list box all use this table.
#pragma once

#include <array>
#include <cstdint>

namespace kalven6 {

constexpr int kSeriesCount = 16;

enum class SeriesKind : uint8_t { Line, Area, AreaStairs };

struct SeriesDef {
  const char* name;   // component name, e.g. "Series16"
  const char* title;  // shown in the list box and used as CSV column header
  SeriesKind kind;
  uint8_t r, g, b;
  uint8_t transparencyPercent;  // area series only
  uint8_t lineWidth;            // 0 for area series (no outline)
};

inline constexpr std::array<SeriesDef, kSeriesCount> kSeriesTable = {{
    {"Series16", "S16 -VCNL-RealT", SeriesKind::Line, 192, 192, 192, 0, 1},
    {"Series13", "S13 -VCNL-Linear", SeriesKind::Line, 64, 128, 128, 0, 1},
    {"Series1", "S1 -VCNL-Delay", SeriesKind::Line, 255, 0, 0, 0, 1},
    {"Series2", "S2 - ACC X", SeriesKind::Line, 0, 0, 255, 0, 1},
    {"Series3", "S3 - ACC Y", SeriesKind::Line, 0, 128, 0, 0, 1},
    {"Series4", "S4 - ACC Z", SeriesKind::Line, 128, 128, 0, 0, 1},
    {"Series5", "S5-VCNL-LowPass", SeriesKind::Line, 255, 0, 0, 0, 3},
    {"Series6", "S6-FiltrX-LowPass", SeriesKind::Line, 0, 0, 255, 0, 3},
    {"Series7", "S7-FiltrY-LowPass", SeriesKind::Line, 0, 128, 0, 0, 3},
    {"Series8", "S8-FiltrZ-LowPass", SeriesKind::Line, 128, 128, 0, 0, 3},
    {"Series9", "S9-VCNL-Del-Mov", SeriesKind::Line, 0, 128, 0, 0, 1},
    {"Series10", "S10-VCNL-HiPass", SeriesKind::Line, 15, 0, 198, 0, 1},
    {"Series11", "S11 ABS(s10)*10", SeriesKind::Line, 0, 128, 0, 0, 1},
    {"Series15", "S15-MoveDetect", SeriesKind::AreaStairs, 255, 128, 128, 74, 0},
    {"Series12", "S12-REM-LP_E*2", SeriesKind::Area, 255, 128, 0, 51, 0},
    {"Series14", "S14", SeriesKind::Line, 255, 255, 0, 0, 1},
}};

// List positions by series name, for code that speaks of a series by its name.
enum SeriesPosition : uint8_t {
  PosSeries16 = 0,
  PosSeries13 = 1,
  PosSeries1 = 2,
  PosSeries2 = 3,
  PosSeries3 = 4,
  PosSeries4 = 5,
  PosSeries5 = 6,
  PosSeries6 = 7,
  PosSeries7 = 8,
  PosSeries8 = 9,
  PosSeries9 = 10,
  PosSeries10 = 11,
  PosSeries11 = 12,
  PosSeries15 = 13,
  PosSeries12 = 14,
  PosSeries14 = 15,
};

constexpr double SeriesOffset = 32768.0;

}  // namespace kalven6
