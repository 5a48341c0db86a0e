/*
 * Turns mouse gestures and Y-range commands into changes of the axes or of the selected series'
 * stored values. MousePress records the cursor's Y and MouseRelease uses the distance from it, so
 * a press must come first. DragZoom and FitLeftToView push the current axes before changing them,
 * and LeaveZoom takes them back.
 */
#include "chart/interaction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/cursor_readout.h"
#include "chart/time_window.h"

namespace kalven6 {

bool DragZoomAllowed(CursorMode mode) {
  return mode == CursorMode::ZoomX || mode == CursorMode::ZoomXY;
}

bool DragZoomsY(CursorMode mode) {
  return mode == CursorMode::ZoomXY;
}

void MousePress(Chart& chart) {
  chart.view().setCursorYAtPress(int32_t(chart.view().cursor().YValue));
}

bool MouseRelease(Chart& chart) {
  return MouseRelease(chart, chart.view().left());
}

bool MouseRelease(Chart& chart, const AxisRange& left) {
  if (!chart.view().selected()) return false;
  if (chart.view().mode() != CursorMode::Move && chart.view().mode() != CursorMode::Scale)
    return false;
  // Both ends are cut to whole units, so d is whole; it is negative when the cursor moved up.
  const double d =
      double(chart.view().cursorYAtPress()) - double(int32_t(chart.view().cursor().YValue));
  ChartSeries& s = chart.store().editSeries(*chart.view().selected());
  if (chart.view().mode() == CursorMode::Move) {
    // Rewrites the stored values, not just the view. A press at 100 and release at 130 give d =
    // -30, which raises each point by 30.
    s.transform([d](double y) { return y - d; });
    return true;
  }
  const double lo = left.min;
  const double hi = left.max;
  // An empty visible range gives no proportion to scale by.
  if (hi == lo) return false;
  // Scales about the middle of the axis, which stays fixed. On an axis of 0 to 100, d = -30 gives
  // f = 1.3 and moves a point at 70 to 76; d = 30 gives 0.7 and moves it to 64.
  const double c = lo + (hi - lo) / 2;
  const double r = std::fabs(d / (hi - lo));
  const double f = d > 0 ? 1 - r : 1 + r;
  s.transform([c, f](double y) { return (y - c) * f + c; });
  return true;
}

bool DragZoom(Chart& chart, double x0, double y0, double x1, double y1, int pixels) {
  if (!DragZoomAllowed(chart.view().mode()) || std::abs(pixels) < kMinZoomDragPixels) return false;
  // A drag to the left means leaving the zoom, so nothing is pushed.
  if (x1 < x0) {
    LeaveZoom(chart);
    return true;
  }
  chart.view().pushZoom({chart.view().bottom(), chart.view().left()});
  SetTimeWindow(chart, x0, x1);
  // The drag may run up or down, so the two Y values are sorted into minimum and maximum.
  if (DragZoomsY(chart.view().mode())) chart.view().setLeft({std::min(y0, y1), std::max(y0, y1)});
  return true;
}

void LeaveZoom(Chart& chart) {
  if (!chart.view().popZoom()) Chart1UndoZoom(chart);
}

void Pan(Chart& chart, double dx) {
  SetTimeWindow(chart, chart.view().bottom().min + dx, chart.view().bottom().max + dx);
}

namespace {

std::string Refusal(const char* bound, double value, const char* relation, const char* other,
                    double limit) {
  return std::string("Y ") + bound + " " + GeneralNumber(value) + " is " + relation + " the " +
         other + " " + GeneralNumber(limit) + "; the axis keeps its range";
}

}  // namespace

std::optional<std::string> ApplyYRange(Chart& chart, YRangeCommand command) {
  // The bounds come from the cursor's Y without its fraction.
  const double y = double(int32_t(chart.view().cursor().YValue));
  const AxisRange left = chart.view().left();
  const auto setMax = [&](double v) -> std::optional<std::string> {
    // A bound equal to the opposite one is accepted and leaves an empty range, which scaling in
    // MouseRelease then refuses.
    if (v < left.min) return Refusal("maximum", v, "below", "minimum", left.min);
    chart.view().setLeft({left.min, v});
    return std::nullopt;
  };
  const auto setMin = [&](double v) -> std::optional<std::string> {
    if (v > left.max) return Refusal("minimum", v, "above", "maximum", left.max);
    chart.view().setLeft({v, left.max});
    return std::nullopt;
  };
  switch (command) {
    case YRangeCommand::N2:
      return setMax(y);
    case YRangeCommand::N3:
      return setMin(y);
    case YRangeCommand::Y1:
      // Sets both bounds at once, so the old range cannot cause a refusal.
      chart.view().setLeft({0.0, kLeftAxisResetMax});
      return std::nullopt;
    case YRangeCommand::Y2:
      return setMax(kLeftAxisResetMax);
    case YRangeCommand::Y3:
      return setMin(0.0);
  }
  return std::nullopt;
}

std::optional<std::string> FitLeftToView(Chart& chart) {
  const AxisRange bottom = chart.view().bottom();
  MinMax extremes;
  for (int p = 0; p < kSeriesCount; ++p) {
    if (!chart.view().visible(p)) continue;
    const ChartSeries& s = chart.store().series(p);
    // A window of 9.5 to 20.2 takes points 10 to 20. The limits stay doubles until compared,
    // because converting a negative one to size_t would be undefined.
    const double first = std::max(0.0, std::ceil(bottom.min));
    const double last = std::min(double(s.count()), std::floor(bottom.max) + 1);
    if (first < last) extremes.add(s.range(size_t(first), size_t(last)));
  }
  // Returns before pushZoom, so a failed fit leaves no step in the history.
  if (extremes.empty()) return "No visible series has a point in the window; the axis stays";
  const double span = extremes.hi - extremes.lo;
  // Equal extremes would give a zero margin and an axis without height, hence the fixed margin.
  const double margin = span > 0 ? span * kFitMargin : kFitFlatMargin;
  chart.view().pushZoom({bottom, chart.view().left()});
  chart.view().setLeft({extremes.lo - margin, extremes.hi + margin});
  return std::nullopt;
}

}  // namespace kalven6
