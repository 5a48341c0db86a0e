// "hh:nn:ss.zzz" labels from milliseconds of the day, read on a 24-hour clock: a time before
// midnight or past the day shows as the clock would (-1 is 23:59:59.999), never as garbage.
#pragma once

#include <cstdint>
#include <string>

namespace kalven6 {

std::string FormatTimeOfDay(int32_t msOfDay);
void AppendTimeOfDay(std::string& out, int32_t msOfDay);

}  // namespace kalven6
