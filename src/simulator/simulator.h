// `Button23` "Симуляция": a fixed block of 450 synthetic points written straight into fifteen
// chart series (every series but Series13), without the device, the sample pipeline or the module.
// Ramps of different slopes, noisy ramps on Series1 .. Series4, one spike on Series9, bursts on
// Series12 and Series15 and a flat line on Series16.
#pragma once

#include <cstdint>
#include <functional>

#include "chart/series_store.h"

namespace kalven6 {

// The generator behind r(m) = next() modulo m.
using RandomDraw = std::function<uint32_t()>;

// The station's generator: a Mersenne twister seeded with the clock's whole seconds, so two runs in
// the same second draw the same terms.
RandomDraw ClockSeededDraw(int64_t secondsNow);

inline constexpr int kSimulationSteps = 450;
// Series16 carries 50000 + q; q = 0 keeps it a flat line at 50000.
inline constexpr double kSimulationSeries16 = 50000.0;

// One run: for each step, draws the four random terms (Series1 .. Series4 in this order), appends
// the fifteen values (Series1 labelled with the chart's `GlobalDataLen` before the step), counts
// the point in `GlobalDataLen` and applies the keep-in-view rule through the store, as live
// samples do.
void Simulate(SeriesStore& store, const RandomDraw& next);

}  // namespace kalven6
