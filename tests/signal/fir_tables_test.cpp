// Every stated characteristic of the FIR tables, measured from the stored tables themselves.
#include "signal/fir_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

namespace kalven6 {
namespace {

// Input samples per second. 8 Hz is half of it, so there each tap turns the phase by pi and the
// gain is the size of h[0] - h[1] + h[2] - ...
constexpr double kRate = 16.0;

// h[k]: weight of the input k steps ago.
std::vector<double> Weights(std::span<const double> c) {
  // The tables store the oldest weight first; reversing puts the newest input's weight at index 0,
  // as the phase and delay sums need.
  return {c.rbegin(), c.rend()};
}

double Sum(const std::vector<double>& h) {
  double s = 0.0;
  for (double w : h) s += w;
  return s;
}

double Gain(const std::vector<double>& h, double hz) {
  std::complex<double> g = 0.0;
  for (size_t k = 0; k < h.size(); ++k) {
    g += h[k] * std::polar(1.0, -2.0 * std::numbers::pi * hz / kRate * double(k));
  }
  return std::abs(g);
}

// The first frequency at which the gain falls to `level`, to 1e-9 Hz.
double FirstCrossing(const std::vector<double>& h, double level) {
  // Small steps up from 0 find the first crossing even if the gain rises again later. `level` has
  // to be one the gain reaches, as nothing else ends the walk.
  double hz = 0.0;
  while (Gain(h, hz + 0.001) > level) hz += 0.001;
  double lo = hz;
  double hi = hz + 0.001;
  // For the levels used here the gain is above `level` at lo and not above it at hi; 20 halvings
  // bring 0.001 Hz under 1e-9.
  while (hi - lo > 1e-9) {
    const double mid = (lo + hi) / 2;
    (Gain(h, mid) > level ? lo : hi) = mid;
  }
  return lo;
}

// `value` printed with `decimals` decimals reads `printed`.
bool Reads(double value, int decimals, const char* printed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::string(text) == printed;
}

// Figures are kept as text with their number of decimals, so each is held to the precision it is
// stated with: "0.61" at 2 decimals accepts roughly 0.605 to 0.615.
struct TableCase {
  const char* name;
  std::span<const double> table;
  size_t taps;
  std::vector<double> newest;  // h[0..] as listed
  const char* sum;             // seven decimals
  size_t peak;
  const char* meanDelay;  // one decimal
  const char* minus3dB;
  int minus3dBDecimals;
  const char* minus20dB;
  int minus20dBDecimals;
  const char* gain1Hz;
  int gain1HzDecimals;
  const char* gain8Hz;
  int gain8HzDecimals;
  double oldestBound;
};

const std::vector<TableCase>& Cases() {
  static const std::vector<TableCase> cases = {
      {"FiltrVcnlLowPass",
       kVcnlLowPassTable,
       200,
       {0.0235, 0.02295, 0.02242, 0.02189, 0.02138},
       "1.0000383",
       0,
       "40.1",
       "0.061",
       3,
       "0.61",
       2,
       "0.061",
       3,
       "0.012",
       3,
       1e-3},
      {"FiltrAccLowPass (A)",
       kAccLowPassTable,
       200,
       {0.0, 0.02133, 0.0596, 0.0928, 0.1131, 0.12, 0.1162, 0.1053, 0.09049, 0.07448, 0.05905,
        0.04525},
       "0.9999222",
       5,
       "6.8",
       "0.62",
       2,
       "2.0",
       1,
       "0.43",
       2,
       "0.0013",
       4,
       1e-25},
      {"FiltrRemLowPass (B)",
       kRemLowPassTable,
       201,
       {0.0, 0.008607, 0.02589, 0.04399, 0.0596, 0.07119, 0.07838, 0.08143, 0.08095, 0.07772,
        0.07249, 0.06599},
       "1.0000044",
       7,
       "9.9",
       "0.42",
       2,
       "1.37",
       2,
       "0.21",
       2,
       "0.0004",
       4,
       1e-15},
      {"FiltrLinS14 (C)",
       kLinS14Table,
       200,
       {0.0, 0.0007367, 0.002653, 0.005371, 0.008583, 0.01205, 0.01557, 0.01901, 0.02224, 0.02521,
        0.02784, 0.03011},
       "0.9999917",
       17,
       "22.6",
       "0.19",
       2,
       "0.60",
       2,
       "0.025",
       3,
       "0.00002",
       5,
       1e-8},
  };
  return cases;
}

TEST(FirTables, MeetStatedCharacteristics) {
  for (const TableCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<double> h = Weights(c.table);
    // A wrong length ends the test here, before h is indexed.
    ASSERT_EQ(h.size(), c.taps);
    for (size_t k = 0; k < c.newest.size(); ++k) EXPECT_EQ(h[k], c.newest[k]) << "k = " << k;

    const double sum = Sum(h);
    EXPECT_TRUE(Reads(sum, 7, c.sum)) << sum;

    size_t peak = 0;
    for (size_t k = 1; k < h.size(); ++k) peak = h[k] > h[peak] ? k : peak;
    EXPECT_EQ(peak, c.peak);

    double moment = 0.0;
    for (size_t k = 0; k < h.size(); ++k) moment += double(k) * h[k];
    // Centre of gravity of the weights in samples, divided by the sum because that is not exactly
    // 1. A delay of 40.1 is about 2.5 s at 16 samples per second.
    EXPECT_TRUE(Reads(moment / sum, 1, c.meanDelay)) << moment / sum;

    // Half power, about -3 dB; 0.1 below is -20 dB. Both are absolute gains, which works because
    // the stated sums lie within 0.0001 of 1.
    const double f3 = FirstCrossing(h, std::sqrt(0.5));
    EXPECT_TRUE(Reads(f3, c.minus3dBDecimals, c.minus3dB)) << f3;
    const double f20 = FirstCrossing(h, 0.1);
    EXPECT_TRUE(Reads(f20, c.minus20dBDecimals, c.minus20dB)) << f20;
    EXPECT_TRUE(Reads(Gain(h, 1.0), c.gain1HzDecimals, c.gain1Hz)) << Gain(h, 1.0);
    EXPECT_TRUE(Reads(Gain(h, 8.0), c.gain8HzDecimals, c.gain8Hz)) << Gain(h, 8.0);

    EXPECT_LT(std::fabs(h.back()), c.oldestBound) << h.back();
    // Four significant digits at every tap.
    for (double w : h) {
      char text[32];
      // One digit before the point and three after: 0.02133 prints as 2.133e-02 and reads back as
      // the same double, while a weight with a fifth significant digit would not.
      std::snprintf(text, sizeof text, "%.3e", w);
      EXPECT_EQ(std::strtod(text, nullptr), w);
    }
  }
}

TEST(FirTables, ExponentialWindowFollowsItsRule) {
  // Decay per sample for a 0.06 Hz corner, about 0.97671. For k = 0 the rule gives 0.023287 /
  // 0.991017 = 0.023498, which rounds to the stored 0.0235.
  const double r = std::exp(-2.0 * std::numbers::pi * 0.06 / 16.0);
  const std::vector<double> h = Weights(kVcnlLowPassTable);
  for (int k = 0; k < 200; ++k) {
    char text[32];
    // Dividing by 1 - r^200 makes up for the tail cut off after 200 taps, so the weights sum to 1
    // before rounding.
    std::snprintf(text, sizeof text, "%.3e", (1.0 - r) * std::pow(r, k) / (1.0 - std::pow(r, 200)));
    EXPECT_EQ(h[k], std::strtod(text, nullptr)) << "k = " << k;
  }
  EXPECT_EQ(h[198], 0.0002213);
  EXPECT_EQ(h[199], 0.0002161);
}

}  // namespace
}  // namespace kalven6
