// The state of the link to the device that the supervision, the connection handlers and the
// throughput statistics share.
#pragma once

#include <cstdint>

namespace kalven6 {

struct LinkStatus {
  int32_t LinkLost = 0;   // 1: the link was lost and a reconnection is due
  double ByteRate = 0.0;  // moving average of received bytes per second
  // How many times the link was marked lost, so that a sign of life can tell whether it came
  // after the latest mark.
  uint32_t lossMarks = 0;
};

// Marks the link lost (a disconnection, a silent link, a lost port).
inline void MarkLinkLost(LinkStatus& status) {
  status.LinkLost = 1;
  ++status.lossMarks;
}

}  // namespace kalven6
