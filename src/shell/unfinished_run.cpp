#include "shell/unfinished_run.h"

#include <filesystem>
#include <fstream>

#include "base/replacing_file.h"
#include "shell/capture_folder.h"

namespace kalven6 {

namespace {

namespace fs = std::filesystem;

constexpr char kMarkerName[] = "unfinished-run";
constexpr size_t kMaxMarkerBytes = 4096;  // a path; anything longer is no marker of ours

}  // namespace

std::string DefaultRunMarkerPath(const char* xdgDataHome, const char* home) {
  const std::string captures = DefaultCaptureFolder(xdgDataHome, home);
  if (captures.empty()) return {};
  return (fs::path(captures).parent_path() / kMarkerName).string();
}

std::optional<std::string> MarkRunRecording(const std::string& marker,
                                            const std::string& capturePath) {
  std::error_code ec;
  const fs::path capture = fs::absolute(capturePath, ec);
  const std::string text = (ec ? fs::path(capturePath) : capture).string() + "\n";
  return WriteFileReplacing(marker, text);
}

void ClearRunMark(const std::string& marker) {
  std::error_code ignored;
  fs::remove(marker, ignored);
}

std::optional<std::string> UnfinishedRunCapture(const std::string& marker) {
  std::ifstream in(marker, std::ios::binary);
  if (!in) return std::nullopt;
  std::string path;
  if (!std::getline(in, path) || path.empty() || path.size() > kMaxMarkerBytes) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

}  // namespace kalven6
