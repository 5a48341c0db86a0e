#include "shell/recording_text.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include "base/hex.h"

namespace kalven6 {

std::string DatedCaptureName(const DateTime& at, int attempt) {
  std::string name = "capture-";
  const std::pair<int, char> parts[] = {{at.year, '-'}, {at.month, '-'},  {at.day, '_'},
                                        {at.hour, '-'}, {at.minute, '-'}, {at.second, 0}};
  for (const auto& [value, separator] : parts) {
    AppendDecimal(name, uint64_t(value), 2);
    if (separator) name.push_back(separator);
  }
  if (attempt > 1) {
    name.push_back('-');
    AppendDecimal(name, uint64_t(attempt));
  }
  return name + ".bin";
}

std::string RecordingStatusText(const std::string& path, uint64_t bytes, int64_t elapsedMs) {
  std::string text = "Recording " + std::filesystem::path(path).filename().string() + ": ";
  if (bytes < 1000) {
    AppendDecimal(text, bytes);
    text += " B";
  } else {
    // One decimal, with a point whatever the locale.
    const bool mega = bytes >= 1000 * 1000;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits,
                                   double(bytes) / (mega ? 1e6 : 1e3), std::chars_format::fixed, 1);
    text.append(digits, end.ptr);
    text += mega ? " MB" : " kB";
  }
  text += ", ";
  const int64_t s = elapsedMs < 0 ? 0 : elapsedMs / 1000;
  AppendDecimal(text, uint64_t(s / 3600), 2);
  text.push_back(':');
  AppendDecimal(text, uint64_t(s / 60 % 60), 2);
  text.push_back(':');
  AppendDecimal(text, uint64_t(s % 60), 2);
  return text;
}

}  // namespace kalven6
