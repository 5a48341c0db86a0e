// The visible time window: the bottom axis as a sample range, the fifteen `RadioGroup1` presets,
// the keep-in-view rule, wheel scrolling and the whole-data window.
#pragma once

#include <array>
#include <cstdint>

#include "base/caption.h"
#include "chart/chart.h"

namespace kalven6 {

// `RadioGroup1` captions in order ("c" in the first two is the Latin letter).
inline constexpr std::array<const char*, 15> kTimeWindowCaptions = {
    KALVEN6_CAPTION("Caption", "15c."), KALVEN6_CAPTION("Caption", "30c."),
    KALVEN6_CAPTION("Caption", "1м."),  KALVEN6_CAPTION("Caption", "2м."),
    KALVEN6_CAPTION("Caption", "3м."),  KALVEN6_CAPTION("Caption", "5м."),
    KALVEN6_CAPTION("Caption", "10м."), KALVEN6_CAPTION("Caption", "20м."),
    KALVEN6_CAPTION("Caption", "30м."), KALVEN6_CAPTION("Caption", "60м."),
    KALVEN6_CAPTION("Caption", "2ч."),  KALVEN6_CAPTION("Caption", "4ч."),
    KALVEN6_CAPTION("Caption", "8ч."),  KALVEN6_CAPTION("Caption", "12ч."),
    KALVEN6_CAPTION("Caption", "Мах."),
};

// Window length in samples of preset `index`; "Мах." (and any unknown index) is all data so far.
int32_t TimeWindowLength(int index, int32_t pointsPerMinute, int32_t globalDataLen);

// Bottom axis := [first, last] (manual). The axis refuses a write that would invert it, so with
// first > last (visible zones summing below zero) one end keeps its value.
void SetTimeWindow(Chart& chart, double first, double last);

// `RadioGroup1` click: sets the visible zones, the window length and `WindowPoints`; while paging
// is on it is switched off around the change so pages take the new length.
void ApplyTimeWindow(Chart& chart, int index);

// Keep-in-view rule with n = samples before the current frame (live) or point (simulator); does
// nothing while following is paused.
void FollowNewest(Chart& chart, int32_t n);

// Wheel: up scrolls 20 samples back, down 20 forward; each end is clamped to the data on its own.
void WheelScroll(Chart& chart, bool up);
inline constexpr int32_t kWheelStep = 20;

// `Chart1UndoZoom`: the whole recorded data in one window.
void Chart1UndoZoom(Chart& chart);

}  // namespace kalven6
