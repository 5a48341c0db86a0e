/*
 * Builds a recording's file name and status texts from plain numbers and paths. Digits are written
 * without the locale, so names and sizes look the same on every machine. The caption functions
 * return a template and its arguments separately, the arguments in the order of %1, %2 and %3.
 */
#include "shell/recording_text.h"

#include <charconv>
#include <utility>

#include "base/hex.h"

namespace kalven6 {

std::string DatedCaptureName(const DateTime& at, int attempt) {
  std::string name = "capture-";
  // Each separator follows its value, and the 0 after the seconds means none. Padding to two
  // digits keeps names of four-digit years in time order when sorted as text.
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

std::string ByteSizeText(uint64_t bytes) {
  std::string text;
  if (bytes < 1000) {
    AppendDecimal(text, bytes);
    return text + " B";
  }
  constexpr std::pair<double, const char*> kUnits[] = {{1e9, " GB"}, {1e6, " MB"}, {1e3, " kB"}};
  // Units run from largest to smallest and the first that fits wins: 10400 is below 1e9 and 1e6,
  // so it is divided by 1e3 and gives "10.4 kB".
  for (const auto& [unit, name] : kUnits) {
    if (double(bytes) < unit) continue;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, double(bytes) / unit,
                                   std::chars_format::fixed, 1);
    return text.append(digits, end.ptr) + name;
  }
  return text;
}

CaptionText RecordingStatusText(const std::string& path, uint64_t bytes, int64_t elapsedMs) {
  std::string text;
  // A negative time counts as zero, since the cast to unsigned would turn it into a huge number of
  // hours. For example, 754000 ms is 754 s, shown as 00:12:34; hours are not wrapped into days.
  const int64_t s = elapsedMs < 0 ? 0 : elapsedMs / 1000;
  AppendDecimal(text, uint64_t(s / 3600), 2);
  text.push_back(':');
  AppendDecimal(text, uint64_t(s / 60 % 60), 2);
  text.push_back(':');
  AppendDecimal(text, uint64_t(s % 60), 2);
  return {KALVEN6_CAPTION("Caption", "Запись %1: %2, %3"), {path, ByteSizeText(bytes), text}};
}

CaptionText IdleRecordingText(const std::string& folder) {
  if (folder.empty()) return {KALVEN6_CAPTION("Caption", "Запись не ведётся"), {}};
  return {KALVEN6_CAPTION("Caption", "Запись в %1, когда порт откроется"), {folder}};
}

std::string JoinedPaths(const std::vector<std::string>& paths, std::string_view separator) {
  std::string joined;
  for (const std::string& path : paths) {
    // The separator goes before a path once there is text to part it from, so none leads or
    // trails.
    if (!joined.empty()) joined += separator;
    joined += path;
  }
  return joined;
}

}  // namespace kalven6
