// What a mark's text may be in the station's files: one line of UTF-8 (no control characters, so
// a CSV cell can list several marks one per line) of at most kMaxChartFileTextCharacters
// characters; empty is allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/caption.h"

namespace kalven6 {

// What may be wrong with a text of the station's files, after the text's name.
inline constexpr const char* kHoldsNul = KALVEN6_CAPTION("Caption", "содержит символ NUL");
inline constexpr const char* kNotUtf8 = KALVEN6_CAPTION("Caption", "не в кодировке UTF-8");
// With the most characters a text may have.
inline constexpr const char* kLongerThan = KALVEN6_CAPTION("Caption", "длиннее %1 символов");

// Nothing for a valid text, else what is wrong with it ("содержит символ NUL").
std::optional<CaptionMessage> MarkTextFault(std::string_view text);

}  // namespace kalven6
