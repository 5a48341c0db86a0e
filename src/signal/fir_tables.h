// Coefficient tables of the FIR low-pass filters, in filter order: C[0] weighs the oldest input,
// C[L-1] the current one. All at 16 samples per second.
#pragma once

#include <array>

namespace kalven6 {

constexpr int kVcnlLowPassTaps = 200;
constexpr int kAccLowPassTaps = 200;
constexpr int kRemLowPassTaps = 201;
constexpr int kLinS14Taps = 200;

// Normalised truncated exponential, corner 0.06 Hz (sum 1.0000383).
extern const std::array<double, kVcnlLowPassTaps> kVcnlLowPassTable;
// Table A: smooth low-pass, peak 5 samples back (sum 0.9999222).
extern const std::array<double, kAccLowPassTaps> kAccLowPassTable;
// Table B: smooth low-pass, peak 7 samples back (sum 1.0000044).
extern const std::array<double, kRemLowPassTaps> kRemLowPassTable;
// Table C: slow smooth low-pass, peak 17 samples back (sum 0.9999917).
extern const std::array<double, kLinS14Taps> kLinS14Table;

}  // namespace kalven6
