// Playback: the window slides forward 2 samples per 125 ms tick (the recording rate) with the
// cursor in its middle and the orientation arrow following the acceleration under the cursor.
#pragma once

#include <optional>
#include <string>

#include "base/stream_rate.h"
#include "chart/chart.h"

namespace kalven6 {

inline constexpr int kPlaybackIntervalMs = kFramePeriodMs;  // `Timer3`
inline constexpr int32_t kPlaybackStep = kSamplesPerFrame;  // samples per tick
inline constexpr double kPlaybackCursorY = 70000.0;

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
