// "hh:nn:ss.zzz" labels from milliseconds of the day.
#pragma once

#include <cstdint>
#include <string>

namespace kalven6 {

std::string FormatTimeOfDay(int32_t msOfDay);
void AppendTimeOfDay(std::string& out, int32_t msOfDay);

}  // namespace kalven6
