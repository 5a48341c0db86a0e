// Fixed captions the core hands to the window. The core keeps the station's own (Russian) text;
// the window shows it through its translation under the context "Caption" (the translation tools
// collect every KALVEN6_CAPTION from the sources). A caption with numbers in it is a CaptionText:
// the caption with %1, %2... and the numbers, so the window can translate the words only; a
// placeholder may hold a caption of its own too (a block's name in a damaged file's message). A
// message made in the core (a file refused, a file saved) is a CaptionMessage: captions in a row,
// each translated where the message is shown.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define KALVEN6_CAPTION(context, text) text

namespace kalven6 {

struct CaptionText {
  const char* caption = "";
  std::vector<std::string> args;  // in place of %1, %2, ... in order
  // Captions in place of the placeholders after the args' (each translated where shown).
  std::vector<CaptionText> captions;

  CaptionText(const char* caption = "", std::vector<std::string> args = {},
              std::vector<CaptionText> captions = {})
      : caption(caption), args(std::move(args)), captions(std::move(captions)) {}

  // The caption with its arguments filled in.
  std::string text() const {
    std::string out;
    for (const char* c = caption; *c != '\0'; ++c) {
      const size_t n = size_t(c[1] - '1');
      if (c[0] == '%' && c[1] >= '1' && c[1] <= '9' && n < args.size() + captions.size()) {
        out += n < args.size() ? args[n] : captions[n - args.size()].text();
        ++c;
      } else {
        out += *c;
      }
    }
    return out;
  }
  // The same caption with the same values.
  bool same(const CaptionText& other) const {
    if (std::string_view(caption) != other.caption || args != other.args ||
        captions.size() != other.captions.size())
      return false;
    for (size_t k = 0; k < captions.size(); ++k)
      if (!captions[k].same(other.captions[k])) return false;
    return true;
  }
  bool operator==(std::string_view other) const { return text() == other; }
  friend std::ostream& operator<<(std::ostream& os, const CaptionText& t) { return os << t.text(); }
};

// "%1: " with a file's name, then what is wrong with it: each part a caption of its own. Words that
// are no caption (a system's reason, a name) travel as arguments.
struct CaptionMessage {
  std::vector<CaptionText> parts;

  CaptionMessage() = default;
  CaptionMessage(const char* caption, std::vector<std::string> args = {})
      : parts{{caption, std::move(args)}} {}
  CaptionMessage(CaptionText text) : parts{std::move(text)} {}
  // Text that is not the station's own caption, shown as it is.
  static CaptionMessage Plain(std::string text) { return {"%1", {std::move(text)}}; }

  CaptionMessage& operator+=(const CaptionMessage& more) {
    parts.insert(parts.end(), more.parts.begin(), more.parts.end());
    return *this;
  }
  friend CaptionMessage operator+(CaptionMessage a, const CaptionMessage& b) { return a += b; }

  bool empty() const { return parts.empty(); }
  // The station's own text, untranslated: what the command-line tools print.
  std::string text() const {
    std::string out;
    for (const CaptionText& part : parts) out += part.text();
    return out;
  }
  // The same captions with the same values.
  bool operator==(const CaptionMessage& other) const {
    if (parts.size() != other.parts.size()) return false;
    for (size_t k = 0; k < parts.size(); ++k)
      if (!parts[k].same(other.parts[k])) return false;
    return true;
  }
  // The station's own text is `other`.
  bool operator==(std::string_view other) const { return text() == other; }
  bool operator==(const std::string& other) const { return text() == other; }
  bool operator==(const char* other) const { return text() == other; }
  friend std::ostream& operator<<(std::ostream& os, const CaptionMessage& m) {
    return os << m.text();
  }
};

}  // namespace kalven6
