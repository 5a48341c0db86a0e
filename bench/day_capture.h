// A day of module capture: 691,200 attribute value events of two samples each, with a slow
// proximity wave and moving accelerations, as the module port delivers them.
#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace kalven6 {

inline constexpr int kDayFrames = 24 * 3600 * 8;

inline std::vector<uint8_t> DayCapture(int frames = kDayFrames) {
  std::vector<uint8_t> out;
  out.reserve(size_t(frames) * 26);
  for (int f = 0; f < frames; ++f) {
    const uint8_t head[] = {0x80, 22, 4, 5, 0, 8, 0, 1, 17};
    out.insert(out.end(), std::begin(head), std::end(head));
    for (int s = 0; s < 2; ++s) {
      const int k = 2 * f + s;
      const uint16_t prox = uint16_t(3000 + 800 * std::sin(k * 1e-3));
      const int16_t acc[3] = {int16_t(k % 200 - 100), int16_t(k % 50), int16_t(16000)};
      out.push_back(uint8_t(prox >> 8));
      out.push_back(uint8_t(prox));
      for (int16_t a : acc) {
        out.push_back(uint8_t(uint16_t(a)));
        out.push_back(uint8_t(uint16_t(a) >> 8));
      }
      if (s == 0) out.push_back(uint8_t(f + 1));
    }
  }
  return out;
}

}  // namespace kalven6
