/*
 * Checks a mark's text for NUL, other control characters, broken UTF-8 and excess length, in that
 * order, and returns the first fault found.
 */
#include "chartfile/mark_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "chart/chart_marks.h"
#include "chartfile/chart_file_format.h"

namespace kalven6 {

static_assert(size_t(kMaxMarkTextCharacters) == kMaxChartFileTextCharacters,
              "the window takes no longer a mark's text than a chart file keeps");

std::optional<CaptionMessage> MarkTextFault(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return kHoldsNul;
  // The cast keeps bytes from 0x80 up, negative where char is signed, from passing as control
  // characters.
  if (std::any_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7F; }))
    return KALVEN6_CAPTION("Caption", "содержит перевод строки или другой управляющий символ");
  try {
    // The JSON writer refuses text that is not UTF-8.
    (void)nlohmann::json(std::string(text)).dump();
  } catch (const nlohmann::json::type_error&) {
    return kNotUtf8;
  }
  // Skips continuation bytes (10xxxxxx), so "ночь" counts as 4 characters, not 8; this relies on
  // the UTF-8 check above.
  const size_t characters = size_t(
      std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
  if (characters > kMaxChartFileTextCharacters)
    return CaptionMessage(kLongerThan, {std::to_string(kMaxChartFileTextCharacters)});
  return std::nullopt;
}

}  // namespace kalven6
