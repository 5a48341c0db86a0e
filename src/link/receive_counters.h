// The receive path's counters, read by the throughput statistics once a second. 64 bits wide: a
// replayed capture counts all its bytes without throughput ticks, and may pass 2 GiB.
#pragma once

#include <cstdint>

namespace kalven6 {

struct ReceiveCounters {
  int64_t RxByteCount = 0;     // bytes received since the last throughput tick
  int64_t RxPacketCount = 0;   // packets dispatched since the last throughput tick
  double RxPacketTotal = 0.0;  // packets dispatched since the average rate was reset
};

}  // namespace kalven6
