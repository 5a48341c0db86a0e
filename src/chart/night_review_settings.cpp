#include "chart/night_review_settings.h"

#include <algorithm>
#include <string_view>

namespace kalven6 {

namespace {

bool NamesSupine(std::string_view name) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = name.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return false;
  std::string folded(name.substr(first, name.find_last_not_of(kSpace) - first + 1));
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return folded == "на спине" || folded == "supine";
}

}  // namespace

std::optional<BodyPosition> SupinePosition(const std::array<std::string, kPositionCount>& names) {
  const auto supine = std::find_if(names.begin(), names.end(), NamesSupine);
  if (supine == names.end()) return std::nullopt;
  return BodyPosition(supine - names.begin());
}

}  // namespace kalven6
