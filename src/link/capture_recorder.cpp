#include "link/capture_recorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalven6 {

CaptureRecorder::~CaptureRecorder() {
  Close();
}

bool CaptureRecorder::Open(const std::string& path, const CaptureHeader& header,
                           Existing existing) {
  Close();
  path_ = path;
  bytes_ = 0;
  // O_EXCL: created here or not at all, so an existing file is never truncated.
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_CREAT | O_CLOEXEC | (existing == Existing::Keep ? O_EXCL : 0), 0666);
  if (fd < 0) {
    error_ = path + ": " + std::strerror(errno);
    return false;
  }
  // Held while the capture is written, so no budget of another station removes it meanwhile;
  // a file another process writes is not taken over.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = path + ": another process is writing it";
    ::close(fd);
    return false;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if ((regular && ::ftruncate(fd, 0) != 0) || !(file_ = ::fdopen(fd, "wb"))) {
    error_ = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  error_.clear();
  return Append(EncodeCaptureHeader(header)) && Flush();
}

void CaptureRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CaptureRecorder::Append(std::span<const uint8_t> bytes) {
  if (!file_ || bytes.empty()) return true;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return fail();
  bytes_ += bytes.size();
  return true;
}

bool CaptureRecorder::Flush() {
  if (!file_) return true;
  return std::fflush(file_) == 0 || fail();
}

bool CaptureRecorder::fail() {
  error_ = path_ + ": " + std::strerror(errno);
  Close();
  return false;
}

}  // namespace kalven6
