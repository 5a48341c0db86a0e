/*
 * Keeps one text file of capture paths per recording run and uses an advisory lock on it to tell a
 * live run from a dead one. RunMarker creates and locks the file at the first capture, appends a
 * synced line for each capture, and unlinks it in Finish. UnfinishedRuns reads the markers it can
 * lock, sorts their lines into captures and refusals, and orders the runs by age. CapturesOfRuns
 * reads markers whether locked or not, and ForgetRun unlinks one whose lock is free. The lock
 * lives as long as the descriptor, so closing fd_ early would make a live run look ended.
 */
#include "shell/unfinished_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "base/station_name.h"
#include "link/capture_header.h"
#include "shell/capture_folder.h"

namespace kalven6 {

namespace {

namespace fs = std::filesystem;

// Every marker's name begins so; "unfinished-run" alone is the one marker of earlier stations.
constexpr std::string_view kMarkerName = "unfinished-run";
constexpr size_t kMaxMarkerBytes = 1 << 20;  // thousands of paths; anything longer is no marker
constexpr int kNameAttempts = 100;

bool IsMarkerName(std::string_view name) {
  // The index stays in range: equality was ruled out first, so a name that starts with kMarkerName
  // here is longer than it. "unfinished-run-7-a.bin" passes, "unfinished-runs" does not.
  return name == kMarkerName || (name.starts_with(kMarkerName) && name[kMarkerName.size()] == '-');
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A signal may interrupt the write before any byte is out, so it is tried again. A short write
    // goes round the loop with what is left, and a result of 0 counts as failure, else the loop
    // might never end.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(size_t(n));
  }
  return true;
}

// What a marker says, read through no link; none when it is no marker that can be read. With
// `onlyEnded`, none too when its station still holds it.
std::optional<std::vector<std::string>> ReadMarker(const fs::path& marker, bool onlyEnded) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that bears a marker's name. The checks below
  // use the descriptor, so they hold for the very file that is read.
  const int fd = ::open(marker.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // The size is checked before the text is allocated. The shared lock clashes with the exclusive
  // one of AddCapture but not with other readers, and LOCK_NB makes a held marker fail at once
  // instead of waiting.
  const bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        uint64_t(st.st_size) <= kMaxMarkerBytes &&
                        (!onlyEnded || ::flock(fd, LOCK_SH | LOCK_NB) == 0);
  std::string text;
  if (readable) {
    // A station may still be appending when onlyEnded is false, so only the size seen by fstat is
    // read. A failed read leaves the text empty, which gives an empty list rather than none.
    text.resize(size_t(st.st_size));
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? size_t(n) : 0);
  }
  ::close(fd);
  if (!readable) return std::nullopt;
  // A line cut short by the end of its writer is no path.
  std::vector<std::string> lines;
  // Only text before a newline counts: "/a\n/b\n/c" gives "/a" and "/b".
  for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    std::string line = text.substr(from, end - from);
    // A path listed twice keeps its first place, so recording order holds.
    if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end())
      lines.push_back(std::move(line));
  }
  return lines;
}

CaptionMessage NotOurs(const std::string& path) {
  return {KALVEN6_CAPTION("Caption", "%1 — не запись модуля этой станции"), {path}};
}

// Why `path` is no capture of this station; none when it is one.
std::optional<CaptionMessage> NotOurCapture(const std::string& path) {
  // A relative path would depend on the working directory of whoever reads the marker.
  if (!fs::path(path).is_absolute()) return NotOurs(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return CaptionMessage::Plain(path + ": " + std::strerror(errno));
  struct stat st {};
  std::vector<uint8_t> lead(kCaptureHeaderMaxBytes);
  // Stays -1 for a directory, a device or a failed fstat, so all of these are refused below along
  // with a failed read.
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(fd, lead.data(), lead.size(), 0);
  ::close(fd);
  if (n < 0) return NotOurs(path);
  // Cut to the bytes really read, so that the parser does not take the zero filling of a short
  // file for header content.
  lead.resize(size_t(n));
  const CaptureHead head = ParseCaptureHead(lead);
  if (head.error || !head.header || head.header->writer != kStationName) return NotOurs(path);
  return std::nullopt;
}

// A folder that cannot be opened sets `ec` and yields an end iterator, hence no markers. The order
// is whatever the directory gives.
std::vector<fs::path> Markers(const std::string& folder) {
  std::vector<fs::path> markers;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (IsMarkerName(entry.path().filename().string())) markers.push_back(entry.path());
  return markers;
}

}  // namespace

std::string DefaultRunFolder(const char* xdgDataHome, const char* home) {
  const std::string captures = DefaultCaptureFolder(xdgDataHome, home);
  if (captures.empty()) return {};
  return fs::path(captures).parent_path().string();
}

RunMarker::~RunMarker() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> RunMarker::AddCapture(const std::string& folder,
                                                 const std::string& capture) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(capture, ec);
  // The newline marks the path as complete; ReadMarker drops a last line without one.
  const std::string line = (ec ? fs::path(capture) : absolute).string() + "\n";
  if (fd_ < 0) {
    fs::create_directories(folder, ec);
    if (ec) return folder + ": " + ec.message();
    const std::string base = std::string(kMarkerName) + "-" + std::to_string(::getpid()) + "-" +
                             fs::path(capture).filename().string();
    // A new file of this run's own: O_EXCL never opens a name that is there, a link included.
    for (int attempt = 1; attempt <= kNameAttempts && fd_ < 0; ++attempt) {
      // Later attempts add their number: the second one ends in "-2".
      path_ = (fs::path(folder) / (attempt == 1 ? base : base + "-" + std::to_string(attempt)))
                  .string();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0600);
      // Only a taken name is worth another attempt; a missing permission or a full disk would fail
      // for the next name too.
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
      const std::string error = path_ + ": " + std::strerror(errno);
      // Keeps path_ empty while fd_ is unset, so the next capture starts over with a fresh marker.
      path_.clear();
      return error;
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
  }
  // The path is synced before captures_ takes it, so captures() lists only what the marker already
  // holds on disk.
  if (!WriteAll(fd_, line) || ::fdatasync(fd_) != 0) return path_ + ": " + std::strerror(errno);
  captures_.push_back(line.substr(0, line.size() - 1));
  return std::nullopt;
}

void RunMarker::Finish() {
  if (fd_ < 0) return;
  struct stat ours {
  }, named{};
  // Device and inode show whether the name still leads to the file held open; lstat looks at a
  // link itself, not at its target. The unlink comes before the close because a marker seen
  // unlocked, even briefly, would pass for an unfinished run.
  if (::fstat(fd_, &ours) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
      ours.st_dev == named.st_dev && ours.st_ino == named.st_ino)
    ::unlink(path_.c_str());
  ::close(fd_);
  // Back to the initial state: a second Finish() does nothing, and another AddCapture() makes a
  // new marker.
  fd_ = -1;
  path_.clear();
  captures_.clear();
}

std::vector<UnfinishedRun> UnfinishedRuns(const std::string& folder) {
  std::vector<std::pair<fs::file_time_type, UnfinishedRun>> runs;
  for (const fs::path& marker : Markers(folder)) {
    const std::optional<std::vector<std::string>> lines = ReadMarker(marker, true);
    // Skips markers still locked by their station as well as files that cannot be read as markers.
    if (!lines) continue;
    UnfinishedRun run{marker.string(), {}, {}};
    for (const std::string& line : *lines) {
      // A refused line does not spoil the run; its other captures are still offered.
      if (const std::optional<CaptionMessage> refused = NotOurCapture(line)) {
        run.refused.push_back(*refused);
      } else {
        run.captures.push_back(line);
      }
    }
    std::error_code ec;
    // When the time cannot be read, last_write_time returns the smallest time, so that run sorts
    // first.
    runs.emplace_back(fs::last_write_time(marker, ec), std::move(run));
  }
  // Equal times fall back to the marker's path, so the result does not hang on directory order.
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second.marker) < std::tie(b.first, b.second.marker);
  });
  std::vector<UnfinishedRun> ordered;
  for (auto& [written, run] : runs) ordered.push_back(std::move(run));
  return ordered;
}

// Paths are taken as written, without the check of NotOurCapture, so missing files may be among
// them, and a path named by two markers appears twice.
std::vector<std::string> CapturesOfRuns(const std::string& folder) {
  std::vector<std::string> captures;
  for (const fs::path& marker : Markers(folder))
    if (const std::optional<std::vector<std::string>> lines = ReadMarker(marker, false))
      captures.insert(captures.end(), lines->begin(), lines->end());
  return captures;
}

// The exclusive lock is refused while a station holds the marker, and then nothing is removed. The
// unlink happens with the lock still held.
void ForgetRun(const std::string& marker) {
  const int fd = ::open(marker.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(marker.c_str());
  ::close(fd);
}

}  // namespace kalven6
