// Playback: the window slides forward 2 samples per 125 ms tick (the recording rate) with the
// cursor in its middle and the orientation arrow following the acceleration under the cursor.
// Faster speeds keep the tick and slide a multiple of 2 samples per tick.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/stream_rate.h"
#include "chart/chart.h"

namespace kalven6 {

inline constexpr int kPlaybackIntervalMs = kFramePeriodMs;  // `Timer3`
inline constexpr int32_t kPlaybackStep = kSamplesPerFrame;  // samples per tick
inline constexpr double kPlaybackCursorY = 70000.0;

// The speeds offered beside `Button45`, as multiples of the recording rate; 1 is the default.
inline constexpr std::array<int32_t, 7> kPlaybackSpeeds = {1, 2, 5, 10, 30, 60, 120};

// Samples the next tick moves the window by: 2 x speed, except that above 1x a step that would
// carry the window's right edge past the end of the data stops at the end instead (at least
// 2 samples), so the last stretch is shown and playback then ends as it does at 1x.
double PlaybackStepSamples(const Chart& chart);

// `Button45`: starts or stops playback; the cursor stops or resumes following the mouse.
void TogglePlayback(Chart& chart);

// `Button45` caption after a click or an end of playback (it reads "Play/Stop" until then).
const char* PlaybackCaption(const Chart& chart);

struct PlaybackStepResult {
  bool stopped = false;              // the window's right edge had passed the end of the data
  std::optional<std::string> error;  // a series was too short under the cursor
};

// `Timer3` tick.
PlaybackStepResult PlaybackStep(Chart& chart);

}  // namespace kalven6
