/*
 * Steps the filter by one input; both sums must be taken before the shift overwrites the state
 * they read.
 */
#include "signal/recursive_filter.h"

namespace kalven6 {

double RecursiveFilter::Step(double x) {
  double a = 0.0;
  double b = 0.0;
  for (int i = 0; i < 4; ++i) {
    a += k_.a[i] * w_[i];
    b += k_.b[i] * w_[i];
  }
  w_[0] = w_[1];
  w_[1] = w_[2];
  w_[2] = w_[3];
  w_[3] = x - a;
  return b + k_.b[4] * w_[3];
}

}  // namespace kalven6
