// What the mouse and the popup menu do to the chart besides the read-out: press and release in
// the cursor modes ("Move"/"Scale" of the selected series), drag zoom with its history, horizontal
// panning and the left-axis range commands.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/caption.h"
#include "chart/chart.h"

namespace kalven6 {

// `RadioGroup2` "CursorMode" items in order.
inline constexpr std::array<const char*, 4> kCursorModeCaptions = {
    KALVEN6_CAPTION("Caption", "ZoomX"), KALVEN6_CAPTION("Caption", "ZoomXY"),
    KALVEN6_CAPTION("Caption", "Move"), KALVEN6_CAPTION("Caption", "Scale")};

// Whether a drag zooms in this mode, and whether it zooms Y too.
bool DragZoomAllowed(CursorMode mode);
bool DragZoomsY(CursorMode mode);

// A drag shorter than this (pixels, along X) is not a zoom.
inline constexpr int kMinZoomDragPixels = 12;

// Any button pressed: `CursorYAtPress` := truncated cursor Y.
void MousePress(Chart& chart);
// Any button released: moves or scales the selected series in modes "Move" and "Scale".
// Returns whether points changed.
bool MouseRelease(Chart& chart);
// The same on a drag made against `left` rather than the view's own axis (a stacked pane's):
// "Scale" stretches about its middle by the drag's share of its span.
bool MouseRelease(Chart& chart, const AxisRange& left);

// A left-button drag from (x0, y0) to (x1, y1) in axis units, `pixels` long along X. Left to
// right zooms into the rectangle (Y too in "ZoomXY"); right to left undoes the last zoom, or
// shows all data when there is none. Returns whether the axes changed.
bool DragZoom(Chart& chart, double x0, double y0, double x1, double y1, int pixels);

// Leaves the last zoom: the axes before it, or all data when there is none (a right-to-left drag,
// Esc).
void LeaveZoom(Chart& chart);

// Right-button drag: shifts the window by dx samples.
void Pan(Chart& chart, double dx);

// `PopupMenu1` range items in order.
enum class YRangeCommand { N2, N3, Y1, Y2, Y3 };
inline constexpr std::array<const char*, 5> kYRangeCaptions = {
    KALVEN6_CAPTION("Caption", "Установить максимум оси Y"),
    KALVEN6_CAPTION("Caption", "Установить минимум оси Y"),
    KALVEN6_CAPTION("Caption", "Сброс оси Y"),
    KALVEN6_CAPTION("Caption", "Сброс максимума оси Y"),
    KALVEN6_CAPTION("Caption", "Сброс минимума оси Y"),
};
inline constexpr double kLeftAxisResetMax = 65535.0;

// Applies a range command at the cursor's height. The axis refuses a maximum below its minimum
// or a minimum above its maximum: the range then stays and the reason comes back in words.
std::optional<std::string> ApplyYRange(Chart& chart, YRangeCommand command);

// Room left above and below the data by a fit, as a fraction of the data's span; a flat line gets
// kFitFlatMargin either side.
inline constexpr double kFitMargin = 0.05;
inline constexpr double kFitFlatMargin = 1.0;

// "Вписать в окно": left axis := the extremes of the visible series' points inside the window, with
// kFitMargin of room. The extremes come from the decimation, so a week costs what a minute does.
// The axes before go to the zoom history (a right-to-left drag returns to them). Without a visible
// point in the window the axis stays and the reason comes back in words.
std::optional<std::string> FitLeftToView(Chart& chart);

}  // namespace kalven6
