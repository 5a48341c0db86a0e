// What the end-to-end tests share: the paths of the built programs they start, finding a program
// of the system, and reading a file they wrote whole.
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

}  // namespace kalven6::e2e
