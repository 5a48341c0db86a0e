// The zone's rules give the offset at each instant, across both daylight-saving changes; a zone
// the database does not know gives none; the station's zone is the one TZ names.
#include "base/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kalven6 {
namespace {

constexpr int64_t kMar29At0100Utc = 1774746000000;  // 2026-03-29T01:00:00Z: summer time begins
constexpr int64_t kOct25At0100Utc = 1792890000000;  // 2026-10-25T01:00:00Z: summer time ends

TEST(TimeZone, BerlinFollowsBothChanges) {
  const struct {
    int64_t utcMs;
    std::optional<int32_t> offset;
  } cases[] = {
      {kMar29At0100Utc - 1, 3600},  // 01:59:59.999+01:00
      {kMar29At0100Utc, 7200},      // 03:00:00+02:00
      {kOct25At0100Utc - 1, 7200},  // 02:59:59.999+02:00
      {kOct25At0100Utc, 3600},      // 02:00:00+01:00, the hour again
      {kOct25At0100Utc + 3'600'000, 3600},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZoneOffsetAt("Europe/Berlin", c.utcMs), c.offset) << c.utcMs;
  EXPECT_EQ(ZoneOffsetAt("Asia/Kolkata", kOct25At0100Utc), 19800);
  EXPECT_EQ(ZoneOffsetAt("", kOct25At0100Utc), std::nullopt);
  EXPECT_EQ(ZoneOffsetAt("Nowhere/Atlantis", kOct25At0100Utc), std::nullopt);
}

TEST(TimeZone, TheStationsZoneIsTheOneTzNames) {
  const char* before = std::getenv("TZ");
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TZ", "Europe/Berlin", 1);
  EXPECT_EQ(StationZone(), "Europe/Berlin");
  ::setenv("TZ", ":America/New_York", 1);
  EXPECT_EQ(StationZone(), "America/New_York");
  if (kept)
    ::setenv("TZ", kept->c_str(), 1);
  else
    ::unsetenv("TZ");
}

}  // namespace
}  // namespace kalven6
