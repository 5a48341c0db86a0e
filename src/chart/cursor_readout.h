// The read-out under the cross cursor: position, the values of the sample under it and its time;
// it also turns the orientation arrow. A point that does not exist shows nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/caption.h"
#include "chart/chart.h"

namespace kalven6 {

// Texts for the labels above the chart; a field left empty keeps its label as it was.
struct CursorReadout {
  CaptionText position;             // `Label20`: "Х=x Y=y" (Cyrillic Ха)
  std::optional<std::string> vcnl;  // `Label21`: "VCNL=..."
  std::optional<std::string> accX;  // `Label22`: "ACC X=..."
  std::optional<std::string> accY;  // `Label23`: "ACC Y=..."
  std::optional<std::string> accZ;  // `Label24`: "ACC Z=..."
  std::optional<std::string> time;  // `Label25`: time of the sample
};

// Mouse move over the chart (the cursor already holds the mouse position). nullopt at X <= 0.
std::optional<CursorReadout> ReadCursor(const Chart& chart);

// Decimal in the shortest general format with up to 15 significant digits and
// `decimalSeparator` (the locale's, where the station shows it) for the decimal point (a whole
// number has none).
std::string GeneralNumber(double v, std::string_view decimalSeparator = ".");

}  // namespace kalven6
