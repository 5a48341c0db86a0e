// The small chart commands of the main window: "CLEAR", "Clear", Button25 and "Redraw".
#pragma once

#include <optional>
#include <string>

#include "chart/chart.h"
#include "link/log_store.h"

namespace kalven6 {

// `Button7` "CLEAR": empties the three logs, sets `GlobalDataLen` to 0 and empties every series
// except `Series13`, `Series15` and `Series16`.
void ClearChart(Chart& chart, StationLogs& logs);

// `Button8` "Clear": empties `Series8`.
void ClearSeries8(Chart& chart);

// `Button25`: empties the series at positions 0 .. m-1, m = visible series (counted again before
// each step). Returns m, shown in `Label13`.
int ClearFromStart(Chart& chart);

struct RedrawResult {
  double k = 0.0;                    // `Label36`
  double c = 0.0;                    // `Label37`
  std::optional<std::string> error;  // `Series11` shorter than `Series16`, or a zero divisor
};

// `Button27` "Redraw" (also a change of `SpinEdit8` or `SpinEdit12`): recomputes `Series8` from
// `Series16` and `Series11`; points computed before a missing one (or a zero divisor) stay.
RedrawResult Redraw(Chart& chart);

}  // namespace kalven6
