// The rate of the device's sample stream, defined once: every frame carries two samples and the
// device sends eight frames a second, so the chart counts 16 samples per second.
#pragma once

#include <cstdint>

namespace kalven6 {

inline constexpr int32_t kSamplesPerFrame = 2;
inline constexpr int32_t kFramePeriodMs = 125;  // one frame of two samples
inline constexpr int32_t kFramesPerSecond = 1000 / kFramePeriodMs;
inline constexpr int32_t kSamplesPerSecond = kSamplesPerFrame * 1000 / kFramePeriodMs;
// Samples per minute of the stream: the base of the chart's time-window choices.
inline constexpr int32_t PointsPerMinute = kSamplesPerSecond * 60;

}  // namespace kalven6
