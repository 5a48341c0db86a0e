// Fixed captions the core hands to the window. The core keeps the station's own (Russian) text;
// the window shows it through its translation under the context "Caption" (the translation tools
// collect every KALVEN6_CAPTION from the sources). A caption with numbers in it is a CaptionText:
// the caption with %1, %2... and the numbers, so the window can translate the words only.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#define KALVEN6_CAPTION(context, text) text

namespace kalven6 {

struct CaptionText {
  const char* caption = "";
  std::vector<std::string> args;  // in place of %1, %2, ... in order

  // The caption with its arguments filled in.
  std::string text() const {
    std::string out;
    for (const char* c = caption; *c != '\0'; ++c) {
      const size_t n = size_t(c[1] - '1');
      if (c[0] == '%' && c[1] >= '1' && c[1] <= '9' && n < args.size()) {
        out += args[n];
        ++c;
      } else {
        out += *c;
      }
    }
    return out;
  }
  bool operator==(std::string_view other) const { return text() == other; }
  friend std::ostream& operator<<(std::ostream& os, const CaptionText& t) { return os << t.text(); }
};

}  // namespace kalven6
