#include "base/time_zone.h"

#include <date/tz.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace kalven6 {

namespace {

// The database's entry for `zone`, or none; its reader reports an unknown name by throwing. The
// last one asked for is kept: a recording asks for its zone once a sample.
const date::time_zone* Zone(std::string_view zone) {
  thread_local std::string lastName;
  thread_local const date::time_zone* last = nullptr;
  if (zone.empty()) return nullptr;
  if (zone == lastName) return last;
  try {
    last = date::locate_zone(zone);
  } catch (const std::exception&) {
    last = nullptr;
  }
  lastName = zone;
  return last;
}

}  // namespace

std::optional<int32_t> ZoneOffsetAt(const std::string& zone, int64_t utcMs) {
  const date::time_zone* z = Zone(zone);
  if (!z) return std::nullopt;
  using namespace std::chrono;
  const sys_seconds at = floor<seconds>(sys_time<milliseconds>(milliseconds(utcMs)));
  try {
    return int32_t(z->get_info(at).offset.count());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string StationZone() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    const std::string_view name = tz[0] == ':' ? tz + 1 : tz;
    if (const date::time_zone* z = Zone(name)) return std::string(z->name());
  }
  try {
    return std::string(date::current_zone()->name());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace kalven6
