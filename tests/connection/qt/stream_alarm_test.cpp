// The stopped-stream alarm in a real window, offscreen: shown after a supervision period without
// packets while the port is open, gone when packets come again or the port is closed.
#include "connection/qt/stream_alarm.h"

#include <gtest/gtest.h>

#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

TEST(StreamAlarmTest, ShowsAfterTwentySilentSecondsWhileThePortIsOpen) {
  testing::TestApplication();
  ReceiveCounters counters;
  LinkStatus status;
  StationLogs logs;
  Throughput throughput(counters, status, logs, 0);
  StreamAlarm alarm(throughput);
  int64_t wallMs = 0;
  const auto second = [&](int32_t packets) {
    counters.RxPacketCount = packets;
    throughput.ThroughputTick(wallMs += 1000);
  };
  second(16);
  for (int s = 1; s < Throughput::kStreamSilenceTicks; ++s) second(0);
  alarm.refresh(true);
  EXPECT_TRUE(alarm.isHidden());
  second(0);
  alarm.refresh(true);
  EXPECT_FALSE(alarm.isHidden());
  EXPECT_TRUE(alarm.text().contains(QStringLiteral("20 с"))) << alarm.text().toStdString();
  alarm.refresh(false);
  EXPECT_TRUE(alarm.isHidden());
  alarm.refresh(true);
  second(16);
  alarm.refresh(true);
  EXPECT_TRUE(alarm.isHidden());
}

}  // namespace
}  // namespace kalven6
