/*
 * Converts between the memo's text, its lines and the bytes of the point file. MemoLines drops
 * either kind of line break, so the two joining functions can add their own.
 */
#include "calibration/point_file.h"

#include "chart/cursor_readout.h"

namespace kalven6 {

std::string PointLine(int32_t index, double step, double reading,
                      std::string_view decimalSeparator) {
  const std::string i = std::to_string(index);
  return "xk[" + i + "]=" + GeneralNumber(step, decimalSeparator) + "; yk[" + i +
         "]=" + GeneralNumber(reading, decimalSeparator) + ";";
}

std::vector<std::string> MemoLines(std::string_view text) {
  std::vector<std::string> lines;
  // "a\nb\n" gives two lines, since nothing is left after the last break; "a\n\nb" gives three,
  // the middle one empty. Empty text gives none.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string MemoText(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string PointFileContent(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace kalven6
