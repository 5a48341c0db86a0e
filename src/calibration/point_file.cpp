#include "calibration/point_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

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

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path,
                                              std::string_view bytes) {
  std::filesystem::path beside = path;
  beside += ".new";
  const auto failed = [&path](const std::string& why) {
    return "Cannot write " + path.string() + ": " + why;
  };
  {
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    if (!out) return failed(std::strerror(errno));
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      const std::string why = std::strerror(errno);
      std::error_code ignored;
      std::filesystem::remove(beside, ignored);
      return failed(why);
    }
  }
  std::error_code ec;
  std::filesystem::rename(beside, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(beside, ignored);
    return failed(ec.message());
  }
  return std::nullopt;
}

}  // namespace kalven6
