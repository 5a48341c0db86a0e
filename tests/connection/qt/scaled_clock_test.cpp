// The station's clock: its time of day is the local one, and follows a change of offset (daylight
// saving) within a second. The wall clock is the test's own, so the checks are exact.
#include "base/qt/scaled_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kalven6 {
namespace {

constexpr int64_t kDayMs = 86'400'000;
// 2024-03-09 23:59:59.500 UTC: near midnight, so an offset moves the time of day across it.
constexpr int64_t kWallMs = 1'710'028'799'500;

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

int32_t LocalTimeOfDay(int64_t wallMs, int64_t offsetMs) {
  return int32_t(((wallMs + offsetMs) % kDayMs + kDayMs) % kDayMs);
}

TEST(ScaledClock, TimeOfDayIsTheLocalTime) {
  struct Zone {
    const char* tz;
    int64_t offsetMs;
  };
  for (const Zone& zone :
       {Zone{"UTC0", 0}, Zone{"XXX-5:30", 19'800'000}, Zone{"YYY+11", -39'600'000}}) {
    SCOPED_TRACE(zone.tz);
    const ScopedTimeZone tz(zone.tz);
    const ScaledClock clock([] { return kWallMs; });
    EXPECT_EQ(clock.wallMs(), kWallMs);
    EXPECT_EQ(clock.timeOfDayMs(), LocalTimeOfDay(kWallMs, zone.offsetMs));
  }
}

TEST(ScaledClock, FollowsAChangeOfOffsetWithinASecond) {
  const ScopedTimeZone utc("UTC0");
  int64_t wall = kWallMs;
  const ScaledClock clock([&wall] { return wall; });
  EXPECT_EQ(clock.timeOfDayMs(), LocalTimeOfDay(wall, 0));
  const ScopedTimeZone india("XXX-5:30");
  wall += 1000;
  EXPECT_EQ(clock.timeOfDayMs(), LocalTimeOfDay(wall, 19'800'000));
  // A wall clock set back takes the offset again at once.
  const ScopedTimeZone back("UTC0");
  wall -= 60'000;
  EXPECT_EQ(clock.timeOfDayMs(), LocalTimeOfDay(wall, 0));
}

}  // namespace
}  // namespace kalven6
