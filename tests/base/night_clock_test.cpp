// The night a moment belongs to: noon to noon on the local clock, whatever the UTC offset.
#include "base/night_clock.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

TEST(NightClock, ANightRunsFromNoonToNoonLocally) {
  const int64_t evening = NightDay(*ParseLocalInstant("2026-12-16T22:30:00+01:00"));
  struct Case {
    const char* at;
    int64_t day;              // NightDay, from the evening of 2026-12-16
    int64_t sinceEveningMin;  // minutes after 18:00 of that night's evening
  };
  for (const Case& c : {
           Case{"2026-12-16T22:30:00+01:00", 0, 270},
           Case{"2026-12-17T01:30:00+01:00", 0, 450},
           Case{"2026-12-17T11:59:59.999+01:00", 0, 1079},
           Case{"2026-12-17T12:00:00+01:00", 1, -360},
           Case{"2026-12-16T12:00:00+01:00", 0, -360},
           Case{"2026-12-16T11:00:00+01:00", -1, 1020},
           // The same instant on another clock belongs to that clock's night.
           Case{"2026-12-17T09:30:00+12:00", 0, 930},
           Case{"2026-12-16T10:30:00-11:00", -1, 990},
       }) {
    const LocalInstant at = *ParseLocalInstant(c.at);
    EXPECT_EQ(NightDay(at) - evening, c.day) << c.at;
    EXPECT_EQ(MsSinceEvening(at) / 60'000, c.sinceEveningMin) << c.at;
  }
}

}  // namespace
}  // namespace kalven6
