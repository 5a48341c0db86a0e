// The station's clock: its time of day is the local one, and follows a change of offset (daylight
// saving) within a second.
#include "base/qt/scaled_clock.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTime>
#include <cstdlib>

namespace kalven6 {
namespace {

// Milliseconds between two times of day, the short way round midnight.
int DayDistance(int a, int b) {
  const int d = std::abs(a - b);
  return std::min(d, 86'400'000 - d);
}

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    old_.empty() ? unsetenv("TZ") : setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_;
};

TEST(ScaledClock, TimeOfDayIsTheLocalTime) {
  for (const char* zone : {"UTC0", "XXX-5:30", "YYY+11"}) {
    SCOPED_TRACE(zone);
    const ScopedTimeZone tz(zone);
    const ScaledClock clock;
    EXPECT_LT(DayDistance(clock.timeOfDayMs(), QTime::currentTime().msecsSinceStartOfDay()), 100);
  }
}

TEST(ScaledClock, FollowsAChangeOfOffsetWithinASecond) {
  const ScopedTimeZone utc("UTC0");
  const ScaledClock clock;
  clock.timeOfDayMs();
  const ScopedTimeZone india("XXX-5:30");
  QThread::msleep(1100);
  EXPECT_LT(DayDistance(clock.timeOfDayMs(), QTime::currentTime().msecsSinceStartOfDay()), 100);
}

}  // namespace
}  // namespace kalven6
