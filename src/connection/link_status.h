// The state of the link to the device that the supervision, the connection handlers and the
// throughput statistics share.
#pragma once

#include <cstdint>
#include <string>

#include "link/log_store.h"

namespace kalven6 {

struct LinkStatus {
  int32_t LinkLost = 0;   // 1: the link was lost and a reconnection is due
  double ByteRate = 0.0;  // moving average of received bytes per second
  // How many times the link was marked lost, so that a sign of life can tell whether it came
  // after the latest mark.
  uint32_t lossMarks = 0;
  // Why it was marked lost the latest time ("Disconnected", "Speed=0", "Port lost").
  std::string lossReason;
};

// Marks the link lost for `reason`.
inline void MarkLinkLost(LinkStatus& status, const char* reason) {
  status.LinkLost = 1;
  ++status.lossMarks;
  status.lossReason = reason;
}

// Marks the link lost (a disconnection, a silent link, a lost port) and logs
// "Reconnect(<reason>)".
inline void AnnounceLinkLost(LinkStatus& status, StationLogs& logs, const char* reason) {
  MarkLinkLost(status, reason);
  logs.LogEvent("Reconnect(" + status.lossReason + ")");
}

}  // namespace kalven6
