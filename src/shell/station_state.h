// The main window's state record: the fields several subsystems share. One plain struct, owned by
// the station and handed by reference to the subsystems that read or write it.
#pragma once

#include <cstdint>

#include "signal/lin_table.h"

namespace kalven6 {

struct StationState {
  int32_t GlobalDataLen = 0;      // samples appended to the chart series so far
  int32_t LinkLost = 0;           // 1: the link was lost and a reconnection is due
  double ByteRate = 0.0;          // moving average of received bytes per second
  int32_t RxByteCount = 0;        // bytes received since the last throughput tick
  int32_t RxPacketCount = 0;      // packets dispatched since the last throughput tick
  double RxPacketTotal = 0.0;     // packets dispatched since the average rate was reset
  int64_t RateStartTime = 0;      // wall-clock ms when the average rate was last reset
  int32_t PointsPerMinute = 960;  // samples per minute of the stream (16 per second)
  int32_t CursorYAtPress = 0;     // cursor Y stored at the last mouse press on the chart
  int32_t WindowPoints = 480;     // visible window and page length in samples
  LinTable linTable;              // proximity linearization table
};

}  // namespace kalven6
