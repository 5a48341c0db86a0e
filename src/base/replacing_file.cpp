#include "base/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kalven6 {

namespace {

bool SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
  if (file_) std::fclose(file_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool ReplacingFile::fail(const std::string& what, int err) {
  error_ = what + ": " + std::strerror(err);
  return false;
}

bool ReplacingFile::open() {
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(target_, EISDIR);
  // A name of our own beside the target; one left behind by a crash is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_ + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file_ = ::fdopen(fd, "wb");
      if (!file_) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + target_, err);
      }
      return true;
    }
    if (errno != EEXIST) {
      const int err = errno;
      temp_.clear();
      return fail("cannot write " + target_, err);
    }
  }
  temp_.clear();
  return fail("cannot write " + target_, EEXIST);
}

void ReplacingFile::closeForOther() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool ReplacingFile::commit() {
  if (temp_.empty()) return false;
  if (file_) {
    const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const int err = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) return fail("writing " + target_ + " failed", err ? err : EIO);
  } else if (!SyncPath(temp_, O_RDONLY)) {
    return fail("writing " + target_ + " failed", errno);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0)
    return fail("cannot replace " + target_, errno);
  committed_ = true;
  std::string dir = std::filesystem::path(target_).parent_path().string();
  SyncPath(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace kalven6
