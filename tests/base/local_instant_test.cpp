// Instants with their UTC offset, as command lines give them and captures keep them.
#include "base/local_instant.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

// 2026-12-16T21:30:00Z
constexpr int64_t kNightUtcMs = 1'797'456'600'000;

// The expected instant is the local time minus the offset. 16:00:00.5-05:30 is 21:30:00.5 UTC, so
// 500 ms after the constant, with an offset of -(5 * 3600 + 30 * 60) = -19800 s.
TEST(LocalInstant, ReadsIsoTimesWithTheirOffset) {
  struct Case {
    const char* text;
    int64_t utcMs;
    int32_t offsetS;
  };
  for (const Case& c : {
           Case{"2026-12-16T22:30:00+01:00", kNightUtcMs, 3600},
           Case{"2026-12-16T21:30:00Z", kNightUtcMs, 0},
           Case{"2026-12-16 16:00:00.5-05:30", kNightUtcMs + 500, -19800},
           Case{"2026-12-17T00:00:00.125+02:30", kNightUtcMs + 125, 9000},
           Case{"2024-02-29T00:00:00+00:00", 1'709'164'800'000, 0},
           Case{"1970-01-01T00:00:00Z", 0, 0},
       }) {
    const std::optional<LocalInstant> at = ParseLocalInstant(c.text);
    // Stops here on a refusal, since the next lines dereference the optional.
    ASSERT_TRUE(at) << c.text;
    EXPECT_EQ(at->utcMs, c.utcMs) << c.text;
    EXPECT_EQ(at->utcOffsetS, c.offsetS) << c.text;
  }
}

// A missing offset is refused rather than taken as UTC or local time. Days are checked against the
// month and leap year, and an offset needs its colon.
TEST(LocalInstant, RefusesWhatIsNoInstant) {
  for (const char* text :
       {"", "2026-12-16T22:30:00", "2026-12-16", "2026-02-30T00:00:00Z", "2026-13-01T00:00:00Z",
        "2026-12-16T24:00:00Z", "2026-12-16T22:60:00Z", "2026-12-16T22:30:60Z",
        "2026-12-16T22:30:00+19:00", "2026-12-16T22:30:00+01:60", "2026-12-16T22:30:00.Z",
        "2026-12-16T22:30:00.1234Z", "2026-12-16T22:30:00+0100", "26-12-16T22:30:00Z",
        "2026-12-16T22:30:00Z trailing", "2023-02-29T00:00:00Z"}) {
    EXPECT_EQ(ParseLocalInstant(text), std::nullopt) << text;
  }
}

// Three fraction digits are written even when zero, and a zero offset comes out as +00:00, not Z.
TEST(LocalInstant, WritesTheLocalTimeAndReadsItBack) {
  struct Case {
    LocalInstant at;
    const char* text;
  };
  for (const Case& c : {
           Case{{kNightUtcMs, 3600}, "2026-12-16T22:30:00.000+01:00"},
           Case{{kNightUtcMs + 9'000'125, -19800}, "2026-12-16T18:30:00.125-05:30"},
           Case{{kNightUtcMs + 9'000'000, 0}, "2026-12-17T00:00:00.000+00:00"},
           Case{{0, -3600}, "1969-12-31T23:00:00.000-01:00"},
       }) {
    EXPECT_EQ(FormatLocalInstant(c.at), c.text);
    // Compares instant and offset together, so text that keeps the moment but loses its offset
    // fails.
    EXPECT_EQ(ParseLocalInstant(c.text), c.at) << c.text;
  }
}

}  // namespace
}  // namespace kalven6
