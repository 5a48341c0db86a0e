// How long the signal chain takes to settle once its input starts afresh (start-up, a new stream,
// a reconnection after frames were lost for a while): until then its filtered series carry the
// filters' start-up transient (a false movement, a REM indicator in the thousands, a low-passed
// acceleration on its way up) instead of the wearer's signal. Such samples are shown, but left out
// of the figures of the night.
#pragma once

#include <cstdint>

#include "signal/delay_line.h"
#include "signal/fir_tables.h"
#include "signal/motion_detector.h"

namespace kalven6 {

// Steps until the proximity high-pass has let a step in its input decay to below 1e-7 of it.
inline constexpr int64_t kHiPassSettlingSamples = 37;

// The road the transient takes: the proximity delay; the false movement the acceleration
// low-passes' start makes, which the movement detector holds for its ramp and one sample more and
// then fades back from; the high-pass's decay; and the REM low-pass, the longest filter. The
// acceleration low-passes (position, movement test) settle well within it. 367 samples, 23 s.
inline constexpr int64_t kSettlingSamples =
    kProximityDelaySamples + kMoveRamp + 1 + kStillRamp + kHiPassSettlingSamples + kRemLowPassTaps;

}  // namespace kalven6
