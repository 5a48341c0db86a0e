/*
 * Counts bytes across calls and damages those whose number is a multiple of a fault's spacing:
 * with dropEvery 3, bytes 3, 6 and 9 are lost.
 */
#include "link/line_faults.h"

namespace kalven6 {

void LineFaults::Pass(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
  if (!spacing_.any()) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    passed_ += bytes.size();
    return;
  }
  for (uint8_t b : bytes) {
    ++passed_;
    if (strikes(spacing_.garbageEvery)) {
      const int n = 1 + int(rng_() % kMaxBurst);
      for (int i = 0; i < n; ++i) out.push_back(uint8_t(rng_()));
      ++counts_.bursts;
      counts_.garbageBytes += uint64_t(n);
    }
    // A burst may still precede a lost byte, but the flip and the doubling are skipped for it.
    if (strikes(spacing_.dropEvery)) {
      ++counts_.dropped;
      continue;
    }
    if (strikes(spacing_.flipEvery)) {
      b ^= uint8_t(1u << (rng_() % 8));
      ++counts_.flipped;
    }
    out.push_back(b);
    if (strikes(spacing_.dupEvery)) {
      out.push_back(b);
      ++counts_.duplicated;
    }
  }
}

}  // namespace kalven6
