#include "base/replacing_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kalven6 {

// The new files not yet committed, where a stop signal's handler can reach them: fixed slots, so
// the handler needs no allocation and no lock.
struct NewFileSlot {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the kernel allows when it follows links
constexpr char kStagePrefix[] = "kalven6-output-";

// The station's words around the target and the system's reason.
constexpr const char* kCannotWrite = KALVEN6_CAPTION("Caption", "Не удаётся записать %1: %2");
constexpr const char* kWritingFailed = KALVEN6_CAPTION("Caption", "Запись %1 не удалась: %2");

std::array<NewFileSlot, 16> gNewFiles;

NewFileSlot* RegisterNewFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return nullptr;
  for (NewFileSlot& slot : gNewFiles) {
    bool expected = false;
    if (!slot.used.load() && slot.used.compare_exchange_strong(expected, true)) {
      // Claimed, then filled: a signal meanwhile finds an empty path and passes it over.
      slot.path[0] = '\0';
      std::memcpy(slot.path + 1, path.c_str() + 1, path.size());
      std::atomic_signal_fence(std::memory_order_seq_cst);
      slot.path[0] = path[0];
      return &slot;
    }
  }
  return nullptr;
}

void ReleaseNewFile(NewFileSlot* slot) {
  if (!slot) return;
  slot->path[0] = '\0';
  slot->used.store(false);
}

void RemoveNewFilesAndStop(int signal) {
  for (NewFileSlot& slot : gNewFiles)
    if (slot.used.load() && slot.path[0] != '\0') ::unlink(slot.path);
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Whether process `pid` is gone (a process of another user still counts as there).
bool ProcessGone(long pid) {
  return pid > 0 && pid <= INT_MAX && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Removes the files in `dir` named `prefix`, a process number, then `separator` and anything,
// whose process is gone: what a killed writer left behind.
void RemoveLeftBehind(const fs::path& dir, const std::string& prefix, char separator) {
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != separator || !ProcessGone(pid)) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
}

bool SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// fsync of a pipe, a terminal or a character device may be meaningless; that is no failure.
bool SyncedOrUnsyncable(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
  if (file_) std::fclose(file_);
  // After a rename the new file is the target; otherwise it is ours to remove.
  if (!temp_.empty() && !(committed_ && !into_)) ::unlink(temp_.c_str());
  ReleaseNewFile(slot_);
}

void RemoveNewFilesOnStopSignals() {
  // A signal the program was started to ignore (nohup, a background job) stays ignored.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    if (std::signal(signal, RemoveNewFilesAndStop) == SIG_IGN) std::signal(signal, SIG_IGN);
}

bool ReplacingFile::fail(const char* caption, int err) {
  error_ = {caption, {target_, std::strerror(err)}};
  return false;
}

bool ReplacingFile::open() {
  // Where the content goes: follow links by hand so a link is kept and a stream is seen.
  place_ = target_;
  into_ = target_ == "-";
  for (int hop = 0; !into_; ++hop) {
    if (hop == kMaxLinks) return fail(kCannotWrite, ELOOP);
    struct stat st {};
    if (::lstat(place_.c_str(), &st) != 0) {
      if (errno == ENOENT) break;  // a new file
      return fail(kCannotWrite, errno);
    }
    if (S_ISDIR(st.st_mode)) return fail(kCannotWrite, EISDIR);
    if (S_ISREG(st.st_mode)) {
      mode_ = st.st_mode & 07777;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      into_ = true;
      break;
    }
    std::error_code ec;
    const fs::path link = fs::read_symlink(place_, ec);
    if (ec) return fail(kCannotWrite, ec.value());
    // A link into /proc names an open file of this process (/dev/stdout): written into.
    if (link.string().starts_with("/proc/") || place_.starts_with("/proc/")) {
      struct stat behind {};
      into_ = true;
      truncate_ = ::stat(place_.c_str(), &behind) == 0 && S_ISREG(behind.st_mode);
      break;
    }
    place_ = (link.is_absolute() ? link : fs::path(place_).parent_path() / link).string();
  }

  int fd = -1;
  if (into_) {
    // Staged aside so that a failure writes nothing into the device or pipe.
    const std::string prefix = kStagePrefix;
    std::error_code ec;
    const fs::path staging = fs::temp_directory_path(ec);
    RemoveLeftBehind(staging, prefix, '-');
    temp_ = (staging / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      temp_.clear();
      return fail(KALVEN6_CAPTION("Caption", "Не удаётся подготовить вывод для %1: %2"), err);
    }
  } else {
    // A name of our own beside the target; one left behind by a process that is gone goes.
    const fs::path place(place_);
    RemoveLeftBehind(place.parent_path(), place.filename().string() + ".part", '-');
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temp_ = place_ + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      const int err = errno;
      temp_.clear();
      return fail(kCannotWrite, err);
    }
    // The new file takes the old one's permissions (a file made private stays private).
    if (mode_) ::fchmod(fd, *mode_);
  }
  slot_ = RegisterNewFile(temp_);
  file_ = ::fdopen(fd, "w+b");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    return fail(kCannotWrite, err);
  }
  return true;
}

void ReplacingFile::closeForOther() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool ReplacingFile::copyIntoTarget() {
  const int in = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(kWritingFailed, errno);
  const int out = target_ == "-"
                      ? ::dup(STDOUT_FILENO)
                      : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | (truncate_ ? O_TRUNC : 0));
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return fail(kCannotWrite, err);
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!(ok = WriteAll(out, buffer, size_t(n)))) break;
  }
  ok = ok && SyncedOrUnsyncable(out);
  const int err = errno;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  return ok || fail(kWritingFailed, err ? err : EIO);
}

std::optional<CaptionMessage> WriteFileReplacing(const std::string& target,
                                                 std::string_view bytes) {
  ReplacingFile out(target);
  if (out.open()) {
    // A short write leaves its error on the stream, where commit() finds and reports it.
    std::fwrite(bytes.data(), 1, bytes.size(), out.file());
    if (out.commit()) return std::nullopt;
  }
  return out.error();
}

bool ReplacingFile::commit() {
  if (temp_.empty()) return false;
  if (file_) {
    const bool written = std::ferror(file_) == 0;
    const bool flushed = written && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const int err = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !flushed || !closed) return fail(kWritingFailed, err ? err : EIO);
  } else if (!SyncPath(temp_, O_RDONLY)) {
    return fail(kWritingFailed, errno);
  }
  if (into_) {
    if (!copyIntoTarget()) return false;
    committed_ = true;
    return true;
  }
  if (::rename(temp_.c_str(), place_.c_str()) != 0)
    return fail(KALVEN6_CAPTION("Caption", "Не удаётся заменить %1: %2"), errno);
  committed_ = true;
  ReleaseNewFile(slot_);
  slot_ = nullptr;
  const std::string dir = fs::path(place_).parent_path().string();
  SyncPath(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace kalven6
