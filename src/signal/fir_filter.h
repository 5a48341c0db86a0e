// A FIR filter instance: a coefficient table and the last L-1 inputs. Each step gives
//   acc = 0; acc += C[i] * S[i] for i = 0 .. L-2 (oldest input first); result acc + C[L-1] * x
// in exactly this order, so results are reproducible to the bit. The state is a mirrored ring, so
// a step writes two values instead of shifting L-1 of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace kalven6 {

class FirFilter {
 public:
  // `coefficients` (C[0] the oldest tap) must outlive the filter.
  explicit FirFilter(std::span<const double> coefficients);

  // One step: takes the input, returns the output, advances the state by one sample.
  double Step(double x) { return Push(HistorySum(), x); }

  // The first part of a step, over the inputs before this one (the state does not change).
  double HistorySum() const;
  // The rest of the step: the result from the history sum and the input, which becomes the newest
  // state value.
  double Push(double historySum, double x);

  size_t taps() const { return c_.size(); }
  std::span<const double> coefficients() const { return c_; }
  // The last L-1 inputs, oldest first.
  std::span<const double> history() const { return {ring_.data() + head_, c_.size() - 1}; }

 private:
  std::span<const double> c_;
  std::vector<double> ring_;  // 2 (L-1) values: entry p and p + L-1 hold the same input
  size_t head_ = 0;           // index of the oldest input
};

// History sums of several filters in one pass, each accumulated in its own filter's order with its
// own accumulator (the independent sums overlap in the processor).
template <size_t N>
void HistorySums(const std::array<const FirFilter*, N>& filters, std::array<double, N>& sums) {
  size_t common = filters[0]->taps();
  for (const FirFilter* f : filters) common = std::min(common, f->taps());
  std::array<const double*, N> c;
  std::array<const double*, N> s;
  for (size_t j = 0; j < N; ++j) {
    c[j] = filters[j]->coefficients().data();
    s[j] = filters[j]->history().data();
    sums[j] = 0.0;
  }
  for (size_t i = 0; i + 1 < common; ++i) {
    for (size_t j = 0; j < N; ++j) sums[j] += c[j][i] * s[j][i];
  }
  for (size_t j = 0; j < N; ++j) {
    for (size_t i = common - 1; i + 1 < filters[j]->taps(); ++i) sums[j] += c[j][i] * s[j][i];
  }
}

}  // namespace kalven6
