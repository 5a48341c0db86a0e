// The state of the link to the device that the supervision, the connection handlers and the
// throughput statistics share.
#pragma once

#include <cstdint>

namespace kalven6 {

struct LinkStatus {
  int32_t LinkLost = 0;   // 1: the link was lost and a reconnection is due
  double ByteRate = 0.0;  // moving average of received bytes per second
};

}  // namespace kalven6
