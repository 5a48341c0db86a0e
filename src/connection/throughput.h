// Throughput statistics, once a second: the received bytes per second as a 20-second moving
// average (also the supervision's measure of a silent link, `ByteRate`), the packets of the last
// second, and the average packet rate since start-up or the last "Сброс скорости".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/caption.h"
#include "connection/link_status.h"
#include "link/log_store.h"
#include "link/receive_counters.h"

namespace kalven6 {

// The three display texts of one tick (Label4, Label11, Label39).
struct ThroughputTexts {
  CaptionText byteRate;     // "Скорость: 0320.0 байт/сек."
  CaptionText packetRate;   // "Скорость: 007 пакетов/сек."
  CaptionText averageRate;  // "Средняя: 16.000000 пак/сек 2880/180"
};

class Throughput {
 public:
  static constexpr int kRingSlots = 20;
  static constexpr int kWarmupStart = 3;
  static constexpr int64_t kReportAfterS = 180;  // the average is logged once, at this second

  // The average rate starts at `startWallMs`. `decimalSeparator`: the locale's, for the average
  // packet rate and the counts beside it.
  Throughput(ReceiveCounters& counters, LinkStatus& status, StationLogs& logs, int64_t startWallMs,
             char decimalSeparator = '.')
      : counters_(counters),
        status_(status),
        logs_(logs),
        RateStartTime(startWallMs),
        separator_(decimalSeparator) {}

  // One tick (Timer2) at wall-clock time `wallMs`: moves the counters into the ring and the texts.
  ThroughputTexts ThroughputTick(int64_t wallMs);
  // "Сброс скорости": the average packet rate starts again at `wallMs`.
  void ResetRate(int64_t wallMs);

  int RateWarmup() const { return RateWarmup_; }
  // Wall-clock ms when the average rate was last reset.
  int64_t rateStartTime() const { return RateStartTime; }

 private:
  ReceiveCounters& counters_;
  LinkStatus& status_;
  StationLogs& logs_;
  int64_t RateStartTime;
  char separator_;
  std::array<int64_t, kRingSlots> ByteRing_{};
  int ByteRingPos_ = 0;
  int RateWarmup_ = kWarmupStart;
};

// "%06.01f" with a point whatever the locale: 320 gives "0320.0".
std::string FormatByteRate(double value);
// Fixed notation with 6 decimals: 16 gives "16.000000".
std::string FormatFixed6(double value, char separator);
// The general form with up to 15 significant digits: 2880 gives "2880", 100000 "100000", 2.5
// gives "2.5".
std::string FormatGeneral(double value, char separator);

}  // namespace kalven6
