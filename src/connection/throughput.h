// Throughput statistics, once a second (`Timer2`): the received bytes per second as a 20-second
// moving average (also the supervision's measure of a silent link, `ByteRate`), the packets of the
// last second, and the average packet rate since start-up or the last "Сброс скорости". The owner
// drives it with RunDue(now) at nextDueMs(); Start begins the ticks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/caption.h"
#include "base/periodic.h"
#include "connection/link_status.h"
#include "connection/supervision.h"
#include "link/log_store.h"
#include "link/receive_counters.h"

namespace kalven6 {

// The texts' captions; %1 and %2 are the numbers (the window shows the captions translated).
inline constexpr const char* kByteRateCaption =
    KALVEN6_CAPTION("Caption", "Скорость: %1 байт/сек.");
inline constexpr const char* kPacketRateCaption =
    KALVEN6_CAPTION("Caption", "Скорость: %1 пакетов/сек.");
inline constexpr const char* kAverageRateCaption =
    KALVEN6_CAPTION("Caption", "Средняя: %1 пак/сек %2");
// The average's text at start-up, before any count.
inline constexpr const char* kStartAverageCaption =
    KALVEN6_CAPTION("Caption", "Средняя: %1 пак/сек");

// The three display texts of one tick (Label4, Label11, Label39).
struct ThroughputTexts {
  CaptionText byteRate;     // "Скорость: 0320.0 байт/сек."
  CaptionText packetRate;   // "Скорость: 007 пакетов/сек."
  CaptionText averageRate;  // "Средняя: 16.000000 пак/сек 2880/180"
};

class Throughput {
 public:
  static constexpr int64_t kPeriodMs = 1000;  // Timer2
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

  // Starts the ticks at monotonic time `nowMs`, and the average rate at wall-clock `wallMs`.
  void Start(int64_t nowMs, int64_t wallMs) {
    ticks_.Start(nowMs);
    RateStartTime = wallMs;
  }
  // The locale's decimal separator, for the average packet rate and the counts beside it.
  void setDecimalSeparator(char separator) { separator_ = separator; }
  std::optional<int64_t> nextDueMs() const { return ticks_.dueAtMs(); }
  // Runs the tick due at monotonic time `nowMs`; `wallMs` is the wall-clock time for the average.
  void RunDue(int64_t nowMs, int64_t wallMs) {
    if (ticks_.TakeDue(nowMs)) ThroughputTick(wallMs);
  }

  // One tick (Timer2, and the hidden "1 раз в 1 сек") at wall-clock time `wallMs`: moves the
  // counters into the ring and the texts.
  ThroughputTexts ThroughputTick(int64_t wallMs);
  // The texts of the last tick (before the first, the labels' texts at start-up).
  const ThroughputTexts& texts() const { return texts_; }
  // "Сброс скорости": the average packet rate starts again at `wallMs`.
  void ResetRate(int64_t wallMs);

  // The stream has stopped: packets came, and then none for a whole supervision period (20 s).
  // It has not stopped again once a packet comes.
  bool streamStopped() const { return silentTicks_ >= kStreamSilenceTicks; }
  static constexpr int kStreamSilenceTicks = int(Supervision::kPeriodMs / kPeriodMs);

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
  Periodic ticks_{kPeriodMs};
  // Ticks without a packet since the last one (none before the first packet).
  int silentTicks_ = -1;
  ThroughputTexts texts_{{kByteRateCaption, {"0000.0"}},
                         {kPacketRateCaption, {"000"}},
                         {kStartAverageCaption, {"0.000000"}}};
};

// "%06.01f" with a point whatever the locale: 320 gives "0320.0".
std::string FormatByteRate(double value);
// Fixed notation with 6 decimals: 16 gives "16.000000".
std::string FormatFixed6(double value, char separator);
// The general form with up to 15 significant digits: 2880 gives "2880", 100000 "100000", 2.5
// gives "2.5".
std::string FormatGeneral(double value, char separator);

}  // namespace kalven6
