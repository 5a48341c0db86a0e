/*
 * Converts between JSON text and `JsonValue` trees in both directions. Writing walks the tree
 * recursively and appends to one string. Parsing is recursive descent over a single text position:
 * `value` looks at the next character and hands over to the function for that kind, which calls
 * `value` again for nested items. The first fault is recorded and an empty optional is passed up
 * through the callers, so a parse yields either a whole value or an error with its offset.
 */
#include "chartfile/json.h"

#include <charconv>
#include <cmath>

namespace kalven6 {

namespace {

// Bounds the parser's recursion, and with it the stack that deeply nested input can use. The
// outermost value has depth 0, so a value at depth 64 is accepted and one at 65 refused.
constexpr int kMaxDepth = 64;

void WriteString(std::string& out, const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : s) {
    // Where char is signed, the bytes of UTF-8 text above 0x7F would be negative and pass for
    // control characters below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20) {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

void Write(std::string& out, const JsonValue& v) {
  if (const bool* b = v.asBool()) {
    out += *b ? "true" : "false";
  } else if (const double* d = v.asNumber()) {
    // JSON has no notation for infinity or NaN; such a number reads back as null.
    if (!std::isfinite(*d)) {
      out += "null";
      return;
    }
    char text[32];
    // Gives the shortest text that reads back to the same double, independent of the locale; 32
    // characters are enough for the longest.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, *d);
    out.append(text, r.ptr);
  } else if (const std::string* s = v.asString()) {
    WriteString(out, *s);
  } else if (const JsonValue::Array* a = v.asArray()) {
    out.push_back('[');
    for (size_t i = 0; i < a->size(); ++i) {
      if (i) out.push_back(',');
      Write(out, (*a)[i]);
    }
    out.push_back(']');
  } else if (const JsonValue::Object* o = v.asObject()) {
    out.push_back('{');
    for (size_t i = 0; i < o->size(); ++i) {
      if (i) out.push_back(',');
      WriteString(out, (*o)[i].first);
      out.push_back(':');
      Write(out, (*o)[i].second);
    }
    out.push_back('}');
  } else {
    out += "null";
  }
}

// Each byte after the first carries six bits under the mark 0x80. U+043D takes two bytes: 0x43D >>
// 6 is 0x10, giving D0, and the low six bits 0x3D give BD.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// Holds only a view of the text, which must outlive the parser; strings are copied out of it. `i_`
// is the next unread byte and never passes the end.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  JsonParse run() {
    JsonParse result;
    std::optional<JsonValue> v = value(0);
    if (v) {
      blanks();
      // A value can be present and the parse still fail: "1 x" reads the 1, then stops at offset
      // 2. That is why the result is chosen by `error_` and not by `v`.
      if (i_ != s_.size()) fail("unexpected text after the end");
    }
    if (error_.empty()) {
      result.value = std::move(v);
    } else {
      result.error = error_ + " at offset " + std::to_string(i_);
    }
    return result;
  }

 private:
  // Keeps the first message, the one nearest the cause. The returned nullopt converts to whichever
  // optional the caller returns.
  std::nullopt_t fail(const char* what) {
    if (error_.empty()) error_ = what;
    return std::nullopt;
  }

  void blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }

  // Moves on only after a full match, so a failed try leaves the position free for the next one.
  bool literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  std::optional<JsonValue> value(int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    blanks();
    if (i_ >= s_.size()) return fail("unexpected end");
    const char c = s_[i_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      std::optional<std::string> str = string();
      if (!str) return std::nullopt;
      return JsonValue(std::move(*str));
    }
    if (literal("true")) return JsonValue(true);
    if (literal("false")) return JsonValue(false);
    if (literal("null")) return JsonValue();
    // Whatever matched nothing above ends up here, so a stray letter is reported as "invalid
    // value".
    return number();
  }

  // Scans the extent of the number first, so that from_chars never sees forms such as "inf" or
  // "nan" which it would accept. At least one digit is required before the point, after it and in
  // the exponent: "1." and "1e" fail.
  std::optional<JsonValue> number() {
    const size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    const auto digits = [&] {
      const size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    if (!digits()) return fail("invalid value");
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return fail("invalid number");
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return fail("invalid number");
    }
    double d = 0.0;
    const std::from_chars_result r = std::from_chars(s_.data() + start, s_.data() + i_, d);
    // A number such as 1e999 is well formed but does not fit a double.
    if (r.ec != std::errc() || r.ptr != s_.data() + i_) return fail("number out of range");
    return JsonValue(d);
  }

  std::optional<uint32_t> hex4() {
    if (i_ + 4 > s_.size()) return fail("unexpected end");
    uint32_t v = 0;
    const std::from_chars_result r = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, v, 16);
    // from_chars stops quietly at the first character that is no hex digit, as after "12" in
    // "12G4"; only reaching the end proves all four were digits.
    if (r.ptr != s_.data() + i_ + 4) return fail("invalid \\u escape");
    i_ += 4;
    return v;
  }

  // Expects the position on the opening quote and leaves it behind the closing one. Also reads
  // member names.
  std::optional<std::string> string() {
    ++i_;  // opening quote
    std::string out;
    while (true) {
      if (i_ >= s_.size()) return fail("unterminated string");
      const char c = s_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (i_ >= s_.size()) return fail("unterminated string");
      const char e = s_[i_++];
      switch (e) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          std::optional<uint32_t> cp = hex4();
          if (!cp) return std::nullopt;
          if (*cp >= 0xD800 && *cp < 0xDC00) {
            if (!literal("\\u")) return fail("lone surrogate");
            std::optional<uint32_t> low = hex4();
            if (!low) return std::nullopt;
            if (*low < 0xDC00 || *low >= 0xE000) return fail("lone surrogate");
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
          } else if (*cp >= 0xDC00 && *cp < 0xE000) {
            return fail("lone surrogate");
          }
          AppendUtf8(out, *cp);
          break;
        }
        default:
          return fail("invalid escape");
      }
    }
  }

  std::optional<JsonValue> array(int depth) {
    ++i_;
    JsonValue::Array items;
    blanks();
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      return JsonValue(std::move(items));
    }
    // After a comma another item is required, so "[1,]" fails in `value`.
    while (true) {
      std::optional<JsonValue> item = value(depth + 1);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
      blanks();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
      } else if (i_ < s_.size() && s_[i_] == ']') {
        ++i_;
        return JsonValue(std::move(items));
      } else {
        return fail("expected , or ]");
      }
    }
  }

  std::optional<JsonValue> object(int depth) {
    ++i_;
    JsonValue::Object members;
    blanks();
    if (i_ < s_.size() && s_[i_] == '}') {
      ++i_;
      return JsonValue(std::move(members));
    }
    while (true) {
      blanks();
      // Reached after a comma too, so a closing brace there is an error.
      if (i_ >= s_.size() || s_[i_] != '"') return fail("expected a member name");
      std::optional<std::string> key = string();
      if (!key) return std::nullopt;
      blanks();
      if (i_ >= s_.size() || s_[i_] != ':') return fail("expected :");
      ++i_;
      std::optional<JsonValue> v = value(depth + 1);
      if (!v) return std::nullopt;
      // Members keep the order of the text, and a repeated name is stored again rather than
      // replaced.
      members.emplace_back(std::move(*key), std::move(*v));
      blanks();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
      } else if (i_ < s_.size() && s_[i_] == '}') {
        ++i_;
        return JsonValue(std::move(members));
      } else {
        return fail("expected , or }");
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  std::string error_;
};

}  // namespace

// Searches in order, so the first of several members with the same name wins. Null means no such
// member or a value that is no object; a member holding JSON null gives a pointer. The pointer
// leads into this value and must not outlive it.
const JsonValue* JsonValue::find(std::string_view key) const {
  const Object* o = asObject();
  if (!o) return nullptr;
  for (const auto& [k, v] : *o)
    if (k == key) return &v;
  return nullptr;
}

std::string WriteJson(const JsonValue& value) {
  std::string out;
  Write(out, value);
  return out;
}

JsonParse ParseJson(std::string_view text) {
  return Parser(text).run();
}

}  // namespace kalven6
