#include "connection/throughput.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "base/hex.h"

namespace kalven6 {

namespace {

std::string ToChars(double value, char separator, auto... format) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, format...);
  std::string text(buf, result.ptr);
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// Ring slots [first, last) that a warm-up second fills, by the countdown's value 0-3.
constexpr std::array<std::pair<int, int>, Throughput::kWarmupStart + 1> kWarmupSlots = {{
    {14, 20},
    {7, 14},
    {0, 7},
    {0, 0},
}};

}  // namespace

std::string FormatByteRate(double value) {
  std::string text = ToChars(value, '.', std::chars_format::fixed, 1);
  constexpr size_t kWidth = 6;
  if (text.size() < kWidth) text.insert(text.begin() + (text[0] == '-'), kWidth - text.size(), '0');
  return text;
}

std::string FormatFixed6(double value, char separator) {
  return ToChars(value, separator, std::chars_format::fixed, 6);
}

std::string FormatGeneral(double value, char separator) {
  // Up to 15 significant digits, so whole counts print in full (100000, not the shorter 1e+05).
  return ToChars(value, separator, std::chars_format::general, 15);
}

ThroughputTexts Throughput::ThroughputTick(int64_t wallMs) {
  ThroughputTexts texts;
  const int64_t bytes = counters_.RxByteCount;
  if (RateWarmup_ < 0) {
    ByteRing_[size_t(ByteRingPos_)] = bytes;
    double sum = 0.0;
    for (int64_t slot : ByteRing_) sum += double(slot);
    const double average = sum / kRingSlots;
    ByteRingPos_ = (ByteRingPos_ + 1) % kRingSlots;
    texts.byteRate = {kByteRateCaption, {FormatByteRate(average)}};
    // While a lost link waits for its reconnection the supervision keeps the rate it saw.
    if (status_.LinkLost != 1) status_.ByteRate = average;
  } else {
    // Seconds with traffic fill the ring a third at a time (after one that only counts down),
    // so the first average is taken over real counts; silent seconds do not advance.
    if (bytes != 0) {
      const auto [first, last] = kWarmupSlots[size_t(RateWarmup_)];
      std::fill(ByteRing_.begin() + first, ByteRing_.begin() + last, bytes);
      --RateWarmup_;
    }
    texts.byteRate = {kByteRateCaption, {FormatByteRate(0.0)}};
    status_.ByteRate = 0.0;
  }
  counters_.RxByteCount = 0;

  if (counters_.RxPacketCount > 0)
    silentTicks_ = 0;
  else if (silentTicks_ >= 0 && silentTicks_ < kStreamSilenceTicks)
    ++silentTicks_;
  std::string packets;
  AppendDecimal(packets, uint64_t(std::max<int64_t>(counters_.RxPacketCount, 0)), 3);
  texts.packetRate = {kPacketRateCaption, {packets}};
  counters_.RxPacketCount = 0;

  const int64_t elapsed = (wallMs - RateStartTime) / 1000;
  const std::string average =
      elapsed == 0 ? FormatFixed6(0.0, separator_)
                   : FormatFixed6(counters_.RxPacketTotal / double(elapsed), separator_);
  const std::string counts = FormatGeneral(counters_.RxPacketTotal, separator_) + "/" +
                             FormatGeneral(double(elapsed), separator_);
  texts.averageRate = {kAverageRateCaption, {average, counts}};
  if (elapsed == kReportAfterS) logs_.status.add(average + " " + counts);
  texts_ = texts;
  return texts;
}

void Throughput::ResetRate(int64_t wallMs) {
  counters_.RxPacketTotal = 0.0;
  RateStartTime = wallMs;
}

}  // namespace kalven6
