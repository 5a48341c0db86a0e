// How many times slower than a plain build a test program runs. The sanitizer build multiplies the
// real time that timing tests allow by it (and slows their scaled clocks by it); what they check
// stays the same.
#pragma once

namespace kalven6::testing {

#ifdef KALVEN6_SANITIZE
inline constexpr int kSlowdown = 3;
#else
inline constexpr int kSlowdown = 1;
#endif

}  // namespace kalven6::testing
