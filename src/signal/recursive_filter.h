// The 4th-order recursive filter instance (direct form II): four state values w[0..3], w[3] the
// newest, feedback A[0..3] and feed-forward B[0..4]. A step, for input x:
//   a = sum A[i] w[i], b = sum B[i] w[i] (i = 0..3, accumulated from i = 0, state before the step);
//   shift w left, w[3] = x - a; result b + B[4] w[3].
#pragma once

#include <array>

namespace kalven6 {

struct RecursiveCoefficients {
  std::array<double, 4> a;
  std::array<double, 5> b;
};

// FiltrVcnlHiPass: passes 2 to 8 Hz at 16 samples per second; the feed-forward sums to 0.
inline constexpr RecursiveCoefficients kVcnlHiPassCoefficients = {
    {-0.01695, -0.005122, 0.4209, -1.148},
    {0.0, -0.4414, 1.324, -1.324, 0.4414},
};

class RecursiveFilter {
 public:
  explicit RecursiveFilter(const RecursiveCoefficients& coefficients) : k_(coefficients) {}

  double Step(double x);

 private:
  RecursiveCoefficients k_;
  std::array<double, 4> w_{};
};

}  // namespace kalven6
