// The time-zone rules in force at an instant, from the system's time-zone database
// (/usr/share/zoneinfo): a recording keeps UTC and the name of the zone it was made in
// ("Europe/Berlin"), and its local times follow that zone's daylight-saving changes on any
// machine. The one place the station reads the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kalven6 {

// The UTC offset in seconds in force at `utcMs` under the rules of `zone` (an IANA name); none
// for an empty name or one the database does not know.
std::optional<int32_t> ZoneOffsetAt(const std::string& zone, int64_t utcMs);

// The station's own zone: the one $TZ names when it names one the database knows (":" before it
// allowed), else the system's; empty when neither is known.
std::string StationZone();

}  // namespace kalven6
