// Proximity linearization: maps a raw VCNL count onto a scale proportional to the calibration step,
// in raw-count units, through the piecewise-linear table built at start-up.
#pragma once

#include <cstdint>

#include "signal/lin_table.h"

namespace kalven6 {

// Start-up set-up: fills the 63 built-in pairs, rescales the distances onto the raw-count scale
// (the top pair maps onto itself), sorts and builds the segments.
void SetUpLinTable(LinTable& table);

// Orders the pairs by distance, ascending (bubble sort: equal distances keep their order).
void SortLinTable(LinTable& table);

// Per-segment inverse slope and zero-distance offset, in single precision.
void BuildLinSegments(LinTable& table);

// Raw count (exact in single precision) to linearized count. Counts below the table and at or
// above its top pass through unchanged.
int32_t Linearize(const LinTable& table, float x);

}  // namespace kalven6
