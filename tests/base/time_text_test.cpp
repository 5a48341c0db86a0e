// Time-of-day labels as the chart, the CSV and the cursor read-out print them.
#include "base/time_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kalven6 {
namespace {

TEST(TimeText, EveryMillisecondCountReadsOnATwentyFourHourClock) {
  struct Case {
    int32_t ms;
    const char* text;
  };
  for (const Case& c : {
           Case{0, "00:00:00.000"},
           Case{((14 * 60 + 3) * 60 + 27) * 1000 + 5, "14:03:27.005"},
           Case{86399999, "23:59:59.999"},
           Case{86400000, "00:00:00.000"},
           Case{-1, "23:59:59.999"},
           Case{-125, "23:59:59.875"},
           Case{INT32_MIN, "03:28:36.352"},
       }) {
    EXPECT_EQ(FormatTimeOfDay(c.ms), c.text) << c.ms;
  }
}

}  // namespace
}  // namespace kalven6
