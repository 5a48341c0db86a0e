#include "signal/fir_filter.h"

namespace kalven6 {

FirFilter::FirFilter(std::span<const double> coefficients)
    : c_(coefficients), ring_(2 * (coefficients.size() - 1), 0.0) {}

double FirFilter::HistorySum() const {
  const double* s = ring_.data() + head_;
  const size_t n = c_.size() - 1;
  double acc = 0.0;
  for (size_t i = 0; i < n; ++i) acc += c_[i] * s[i];
  return acc;
}

double FirFilter::Push(double historySum, double x) {
  const size_t n = c_.size() - 1;
  // The oldest input leaves; x enters as the newest, in both halves of the ring.
  ring_[head_] = x;
  ring_[head_ + n] = x;
  head_ = head_ + 1 == n ? 0 : head_ + 1;
  return historySum + c_[n] * x;
}

}  // namespace kalven6
