/*
 * Finds which body position carries a name meaning "on the back", and splits the comma-separated
 * list of position names. An index in the array of names is the BodyPosition value, so both
 * functions depend on that order.
 */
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
  // Bytes outside A to Z, Cyrillic ones included, are compared as they stand.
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

std::optional<std::array<std::string, kPositionCount>> ParsePositionNames(const std::string& text) {
  std::array<std::string, kPositionCount> names;
  size_t p = 0;
  for (size_t from = 0;; ++p) {
    // An empty piece is a valid name, even after a final comma. A seventh piece fails in the loop,
    // and fewer than six fail after it.
    const size_t comma = text.find(',', from);
    if (p == names.size()) return std::nullopt;
    names[p] = text.substr(from, comma == std::string::npos ? comma : comma - from);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (p + 1 != names.size()) return std::nullopt;
  return names;
}

}  // namespace kalven6
