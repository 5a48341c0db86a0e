// The chart's keyboard commands, without the keys: stepping the time window by an epoch or a
// window, its start and end, zooming about the cross cursor, leaving a zoom, pausing the following
// of live data and placing the measuring cursors. The window maps its keys onto these.
#pragma once

#include <cstdint>

#include "chart/chart.h"

namespace kalven6 {

enum class ChartCommand : uint8_t {
  EpochBack,
  EpochForward,
  WindowBack,
  WindowForward,
  ToStart,
  ToEnd,
  ZoomIn,
  ZoomOut,
  LeaveZoom,
  PauseFollowing,
  PlaceA,
  PlaceB,
  ClearAB,
};

// Runs `command` on the chart. Stepping keeps the window's length and stops at the data's start
// and end (a window already past the end is not pulled back); while paging is on the window steps
// are page steps. A zoom halves or doubles the window about the cross cursor (about the middle
// when the cursor is outside), never below kMinZoomSamples, and is a step of the zoom history.
// While a recording streams in (a segment is open), a command that leaves the window short of the
// newest sample pauses the following of live data, and one that brings it back resumes it.
void RunChartCommand(Chart& chart, ChartCommand command);

// The shortest window a zoom gives.
inline constexpr double kMinZoomSamples = 16.0;

// The sample under the cross cursor (its X truncated, as the read-out shows it; 0 at most).
int64_t CursorSample(const Chart& chart);

}  // namespace kalven6
