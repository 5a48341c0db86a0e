// The station's name and version as the operator reads it: the main window's title, the heading
// of a printed chart and the writer recorded in a chart file.
#pragma once

namespace kalven6 {

inline constexpr char kStationName[] = "KALVEN6 v.2019.01.10 (16Hz)";

}  // namespace kalven6
