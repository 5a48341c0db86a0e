/*
 * Handles a folder of captures on disk: its default location, a free dated name for a new capture,
 * and the removal of old captures over a byte budget. Naming and pruning are tied by the dated
 * name, as PruneCaptures considers only files that IsDatedCaptureName accepts. Nothing is
 * remembered between calls, so each pruning lists the folder and adds up the sizes afresh.
 */
#include "shell/capture_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace kalven6 {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string DefaultCaptureFolder(const char* xdgDataHome, const char* home) {
  fs::path data;
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
    data = xdgDataHome;
  } else if (home && *home) {
    data = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (data / "kalven6" / "captures").string();
}

std::optional<uint64_t> ParseByteSize(std::string_view text) {
  // The text is cut at the first character that is neither a digit nor a point: "1.5GB" gives
  // "1.5" and "GB", the B is dropped, and 1.5 * 1e9 is 1500000000. "1e6" leaves the unit "e6",
  // which is not in the table.
  size_t digits = 0;
  while (digits < text.size() && (IsDigit(text[digits]) || text[digits] == '.')) ++digits;
  std::string_view unit = text.substr(digits);
  if (unit.ends_with('B') || unit.ends_with('b')) unit.remove_suffix(1);
  const std::pair<std::string_view, double> units[] = {{"", 1},    {"k", 1e3}, {"K", 1e3},
                                                       {"M", 1e6}, {"G", 1e9}, {"T", 1e12}};
  const auto found = std::find_if(std::begin(units), std::end(units),
                                  [&](const auto& u) { return u.first == unit; });
  const std::string_view number = text.substr(0, digits);
  double value = 0;
  // from_chars: the same point whatever the locale.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::fixed);
  // The number parser stops at the first character it cannot use, so the end check is what refuses
  // "1.2.3" after 1.2 has been read.
  if (found == std::end(units) || number.empty() || error != std::errc() ||
      end != number.data() + number.size())
    return std::nullopt;
  const double bytes = value * found->second;
  if (!(bytes < 1.8e19)) return std::nullopt;
  return uint64_t(std::llround(bytes));
}

std::optional<std::string> RecordBudgetRefusal(uint64_t bytes) {
  if (bytes >= kLeastRecordBudget) return std::nullopt;
  return "wants at least " + ByteSizeText(kLeastRecordBudget) +
         " (a night's capture): " + ByteSizeText(bytes) + " would remove every earlier night";
}

bool IsDatedCaptureName(std::string_view name) {
  // "capture-" then "dddd-dd-dd_dd-dd-dd", then "-n" for a name that was taken, then ".bin".
  constexpr std::string_view kShape = "dddd-dd-dd_dd-dd-dd";
  constexpr std::string_view kPrefix = "capture-";
  if (!name.starts_with(kPrefix) || !name.ends_with(".bin")) return false;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(4);
  // The loop below indexes 19 characters of `name`, so a shorter rest must be refused first.
  if (name.size() < kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !IsDigit(name[i]) : name[i] != kShape[i]) return false;
  }
  const std::string_view attempt = name.substr(kShape.size());
  if (attempt.empty()) return true;
  return attempt.size() >= 2 && attempt[0] == '-' &&
         std::all_of(attempt.begin() + 1, attempt.end(), IsDigit);
}

std::optional<std::string> NewCapturePath(const std::string& dir, const DateTime& at) {
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    const fs::path path = fs::path(dir) / DatedCaptureName(at, attempt);
    std::error_code ec;
    // A symbolic link is not followed, so a dangling link also counts as a taken name.
    if (!fs::exists(fs::symlink_status(path, ec))) return path.string();
  }
  return std::nullopt;
}

std::vector<CaptionMessage> PruneCaptures(const std::string& dir, uint64_t budget,
                                          const std::vector<std::string>& keep) {
  struct Capture {
    fs::file_time_type written;
    std::string name;
    uint64_t bytes;
  };
  std::vector<Capture> finished;
  uint64_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code fileError;
    if (!IsDatedCaptureName(name) || !entry.is_regular_file(fileError)) continue;
    const uint64_t bytes = entry.file_size(fileError);
    if (fileError) continue;
    // Captures in `keep` count towards the total although they are not candidates for removal, so
    // they can push out others.
    total += bytes;
    const auto kept = [&](const std::string& path) {
      std::error_code sameError;
      // Compares the files themselves, not the spelling of their paths; a path that cannot be
      // resolved gives false.
      return fs::equivalent(entry.path(), path, sameError);
    };
    if (std::any_of(keep.begin(), keep.end(), kept)) continue;
    finished.push_back({entry.last_write_time(fileError), name, bytes});
  }
  // The name breaks ties between equal write times, so the order does not depend on the directory
  // listing.
  std::sort(finished.begin(), finished.end(), [](const Capture& a, const Capture& b) {
    return std::tie(a.written, a.name) < std::tie(b.written, b.name);
  });
  std::vector<CaptionMessage> lines;
  for (const Capture& capture : finished) {
    // With a budget of 100 and captures of 60, 30 and 50 from oldest to newest, removing the 60
    // brings 140 down to 80 and the loop stops.
    if (total <= budget) break;
    const fs::path path = fs::path(dir) / capture.name;
    // A capture whose writer still holds its lock is being written, by whichever process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // LOCK_NB returns at once when a writer has the lock, and the capture is then passed over
    // without a status line. A lock gained here is held across the removal and released by the
    // close.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code removeError;
      if (fs::remove(path, removeError)) {
        total -= capture.bytes;
        lines.push_back({KALVEN6_CAPTION("Caption", "Удалена старая запись %1 (записи больше %2)"),
                         {capture.name, ByteSizeText(budget)}});
      } else {
        lines.push_back({KALVEN6_CAPTION("Caption", "Старую запись %1 не удалось удалить: %2"),
                         {capture.name, removeError.message()}});
      }
    }
    ::close(fd);
  }
  return lines;
}

}  // namespace kalven6
