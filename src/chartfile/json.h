// A small JSON document model for the chart file's metadata: values are built in code and written
// as text, or parsed from text with every fault reported in words. Object members keep their
// order; numbers are doubles written in the shortest form that reads back exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kalven6 {

class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Object = std::vector<std::pair<std::string, JsonValue>>;

  JsonValue() = default;  // null
  JsonValue(bool b) : v_(b) {}
  JsonValue(double d) : v_(d) {}
  JsonValue(int i) : v_(double(i)) {}
  JsonValue(int64_t i) : v_(double(i)) {}
  JsonValue(uint64_t i) : v_(double(i)) {}
  JsonValue(std::string s) : v_(std::move(s)) {}
  JsonValue(const char* s) : v_(std::string(s)) {}
  JsonValue(Array a) : v_(std::move(a)) {}
  JsonValue(Object o) : v_(std::move(o)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  const bool* asBool() const { return std::get_if<bool>(&v_); }
  const double* asNumber() const { return std::get_if<double>(&v_); }
  const std::string* asString() const { return std::get_if<std::string>(&v_); }
  const Array* asArray() const { return std::get_if<Array>(&v_); }
  const Object* asObject() const { return std::get_if<Object>(&v_); }

  // Member `key` of an object; null when this is no object or has no such member.
  const JsonValue* find(std::string_view key) const;

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> v_;
};

// Compact JSON text (UTF-8 passes through; quotes, backslashes and control characters escaped).
std::string WriteJson(const JsonValue& value);

struct JsonParse {
  std::optional<JsonValue> value;
  std::string error;  // where and what, when value is empty
};

// Parses one JSON text (nesting up to 64 levels; trailing text other than blanks is an error).
JsonParse ParseJson(std::string_view text);

}  // namespace kalven6
