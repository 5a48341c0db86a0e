// What a mark's text may be in the station's files: one line of UTF-8 (no control characters, so
// a CSV cell can list several marks one per line) of at most kMaxChartFileTextCharacters
// characters; empty is allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalven6 {

// Nothing for a valid text, else what is wrong with it ("holds a NUL character").
std::optional<std::string> MarkTextFault(std::string_view text);

}  // namespace kalven6
