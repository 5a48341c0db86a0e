/*
 * Feeds the throughput one-second ticks with scripted counters and checks the texts it returns,
 * the byte rate it leaves in the status and the line it logs. Second sets the bytes of a second,
 * moves the time on and ticks. A tick uses up the per-second counters, so they are set anew before
 * each one, while RxPacketTotal keeps growing. The byte rate is a moving average over 20 seconds
 * after a warm-up.
 */
#include "connection/throughput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalven6 {
namespace {

class ThroughputTest : public ::testing::Test {
 protected:
  // One second: `bytes` received, then the tick.
  ThroughputTexts Second(int32_t bytes) {
    // Time moves before the tick, so the first tick comes at 1000 ms.
    wallMs += 1000;
    counters.RxByteCount = bytes;
    return throughput.ThroughputTick(wallMs);
  }

  ReceiveCounters counters;
  LinkStatus status;
  StationLogs logs;
  Throughput throughput{counters, status, logs, 0};
  int64_t wallMs = 0;
};

TEST_F(ThroughputTest, WarmupShowsZeroForFourSecondsOfTrafficThenTheAverage) {
  for (int tick = 1; tick <= 4; ++tick) {
    EXPECT_EQ(Second(300).byteRate, "Скорость: 0000.0 байт/сек.") << tick;
    EXPECT_EQ(status.ByteRate, 0.0);
  }
  EXPECT_EQ(Second(300).byteRate, "Скорость: 0300.0 байт/сек.");
  EXPECT_EQ(status.ByteRate, 300.0);
  // The tick has used up the bytes; left in place, they would count again in the next second.
  EXPECT_EQ(counters.RxByteCount, 0);
}

TEST_F(ThroughputTest, SilentSecondsDoNotAdvanceTheWarmup) {
  Second(300);
  // A planted value, to show that a tick during the warm-up writes 0.0 over it.
  status.ByteRate = 5.0;
  EXPECT_EQ(Second(0).byteRate, "Скорость: 0000.0 байт/сек.");
  EXPECT_EQ(status.ByteRate, 0.0);
  // The one second with traffic brought the count to 2, and the silent one left it there.
  EXPECT_EQ(throughput.RateWarmup(), 2);
}

TEST_F(ThroughputTest, MovingAverageOverAScriptedByteSequence) {
  for (int i = 0; i < 4; ++i) Second(300);
  // A table of (bytes this second, expected average) after the warm-up.
  struct Step {
    int32_t bytes;
    double average;
  };
  std::vector<Step> steps;
  for (int i = 0; i < 19; ++i) steps.push_back({300, 300.0});
  steps.push_back({0, 285.0});
  // Each silent second pushes one 300 out of the 20: 285 after the first, 270 after the second, 0
  // after the twentieth.
  for (int i = 1; i < 20; ++i) steps.push_back({0, 300.0 * (19 - i) / 20.0});
  steps.push_back({0, 0.0});
  for (const Step& s : steps) {
    Second(s.bytes);
    EXPECT_DOUBLE_EQ(status.ByteRate, s.average);
  }
  EXPECT_EQ(status.ByteRate, 0.0);  // exactly: the supervision's silent link
}

TEST_F(ThroughputTest, ALostLinkKeepsTheRateTheSupervisionSaw) {
  for (int i = 0; i < 5; ++i) Second(320);
  status.LinkLost = 1;
  // 320 * 19 / 20 = 304 after only five seconds of traffic: once the warm-up ends, the average
  // acts as if all 20 seconds had held 320. The text moves on, but the status keeps 320 while
  // LinkLost is set.
  EXPECT_EQ(Second(0).byteRate, "Скорость: 0304.0 байт/сек.");
  EXPECT_EQ(status.ByteRate, 320.0);
}

// Silence before the first packet is no stopped stream; 20 s of it after packets is, until the
// next packet.
TEST_F(ThroughputTest, AStreamStopsAfterASupervisionPeriodWithoutPackets) {
  const auto secondOf = [&](int32_t packets) {
    counters.RxPacketCount = packets;
    // No bytes at all, so it is the packet count alone that decides.
    Second(0);
    return throughput.streamStopped();
  };
  for (int s = 0; s < 30; ++s) EXPECT_FALSE(secondOf(0)) << s;
  EXPECT_FALSE(secondOf(16));
  for (int s = 1; s < 20; ++s) EXPECT_FALSE(secondOf(0)) << s;
  // The twentieth silent tick in a row is the first to report a stop.
  EXPECT_TRUE(secondOf(0));
  EXPECT_TRUE(secondOf(0));
  EXPECT_FALSE(secondOf(1));
  EXPECT_FALSE(secondOf(0));
}

TEST_F(ThroughputTest, PacketsPerSecondRestartEachTick) {
  counters.RxPacketCount = 7;
  EXPECT_EQ(Second(0).packetRate, "Скорость: 007 пакетов/сек.");
  EXPECT_EQ(counters.RxPacketCount, 0);
  counters.RxPacketCount = 1234;
  // Three digits are the least width, not a limit.
  EXPECT_EQ(Second(0).packetRate, "Скорость: 1234 пакетов/сек.");
}

TEST_F(ThroughputTest, AverageSinceResetAndTheLineAtSecond180) {
  throughput.ResetRate(wallMs);
  // No whole second has passed at 400 ms, so the average is 0 instead of a division by zero.
  EXPECT_EQ(throughput.ThroughputTick(wallMs + 400).averageRate, "Средняя: 0.000000 пак/сек 0/0");
  for (int s = 1; s <= 181; ++s) {
    counters.RxPacketTotal += 16.0;
    const ThroughputTexts texts = Second(0);
    if (s == 180) {
      EXPECT_EQ(texts.averageRate, "Средняя: 16.000000 пак/сек 2880/180");
    }
  }
  // The loop goes on to second 181 to show that the line is logged once, not on each later tick.
  ASSERT_EQ(logs.status.size(), 1u);
  EXPECT_EQ(logs.status.last(), "16.000000 2880/180");
}

TEST_F(ThroughputTest, ElapsedCountsAcrossMidnightAndUsesTheLocaleSeparator) {
  Throughput local(counters, status, logs, 0, ',');
  const int64_t beforeMidnight = 86'340'000;  // 23:59:00
  local.ResetRate(beforeMidnight);
  counters.RxPacketTotal = 300.0;
  // The tick falls at 00:01:00 of the next day, and 300 packets over 120 s give 2.5. A time of day
  // that wrapped at midnight would make the elapsed time negative.
  EXPECT_EQ(local.ThroughputTick(beforeMidnight + 120'000).averageRate,
            "Средняя: 2,500000 пак/сек 300/120");
}

TEST(ThroughputFormats, FollowTheDisplayFormats) {
  EXPECT_EQ(FormatByteRate(320.0), "0320.0");
  EXPECT_EQ(FormatByteRate(12345.67), "12345.7");
  EXPECT_EQ(FormatFixed6(16.0, '.'), "16.000000");
  struct General {
    double value;
    char separator;
    const char* text;
  };
  // Whole numbers lose their decimals, and 2000000 is printed in full, where printf's %g would
  // give 2e+06.
  for (const General& g :
       {General{2880.0, '.', "2880"}, General{2.5, ',', "2,5"}, General{100000.0, '.', "100000"},
        General{2000000.0, '.', "2000000"}, General{0.0, '.', "0"}})
    EXPECT_EQ(FormatGeneral(g.value, g.separator), g.text) << g.value;
}

TEST_F(ThroughputTest, RoundCountsPrintInFullInTheAverageLine) {
  throughput.ResetRate(wallMs);
  counters.RxPacketTotal = 100000.0;
  // 100'000'000 ms are 100000 s, so both counts reach six digits.
  wallMs += 100'000'000;
  EXPECT_EQ(throughput.ThroughputTick(wallMs).averageRate,
            "Средняя: 1.000000 пак/сек 100000/100000");
}

}  // namespace
}  // namespace kalven6
