// What the end-to-end tests share: the paths of the built programs they start, finding a program
// of the system, reading a file they wrote whole, and a cell of a CSV they wrote.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace kalven6::e2e {

inline const std::string kEmulator = KALVEN6_BUILD_DIR "/kalven6-emulator";
inline const std::string kReplay = KALVEN6_BUILD_DIR "/kalven6-replay";
inline const std::string kChartfile = KALVEN6_BUILD_DIR "/kalven6-chartfile";
inline const std::string kNights = KALVEN6_BUILD_DIR "/kalven6-nights";
inline const std::string kStation = KALVEN6_BUILD_DIR "/kalven6-station";

// The path of `program` in a folder of PATH ("" when none holds it).
inline std::string OnPath(const std::string& program) {
  std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program))
      return std::filesystem::path(dir) / program;
  return {};
}

// Every byte of the file at `path` ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The cell of `column` in the CSV row of sample `row`.
inline std::string Cell(const std::string& csv, size_t row, size_t column) {
  std::istringstream lines(csv);
  std::string line;
  for (size_t r = 0; r <= row + 1; ++r) std::getline(lines, line);
  std::istringstream cells(line);
  std::string cell;
  for (size_t c = 0; c <= column; ++c) std::getline(cells, cell, ',');
  return cell;
}

}  // namespace kalven6::e2e
