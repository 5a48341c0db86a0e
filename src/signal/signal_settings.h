// Controls of the main window that the signal chain reads anew for every sample.
#pragma once

#include <cstdint>

namespace kalven6 {

struct SignalSettings {
  // SpinEdit2 "Порог чувствительности к движениям": raw acceleration counts, no limits.
  int32_t MotionThreshold = 500;
};

}  // namespace kalven6
