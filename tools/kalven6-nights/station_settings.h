// What the station keeps between runs that the study's figures use too, as kalven6-chartfile
// reads it. Reading the station's settings takes Qt, so the tool has it only when built with Qt
// (KALVEN6_TOOL_PAINTS).
#pragma once

#include "chartfile/epoch_csv.h"

namespace kalven6 {

// The wearer's names of the six positions set in the window's night review (empty where none is
// set, and all empty before the station has kept any).
PositionNames StationPositionNames();

}  // namespace kalven6
