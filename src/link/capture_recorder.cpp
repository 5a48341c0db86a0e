/*
 * Records module bytes to a locked file in the version 2 layout. Append only collects: bytes
 * gather in run_, and a silence closes the run into pending_ ahead of a new time mark. Flush
 * closes the current run and writes pending_ to the file, and a failed write closes the recorder.
 */
#include "link/capture_recorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/capture_body.h"

namespace kalven6 {

CaptureRecorder::~CaptureRecorder() {
  Close();
}

bool CaptureRecorder::Open(const std::string& path, const CaptureHeader& header,
                           Existing existing) {
  Close();
  path_ = path;
  bytes_ = 0;
  run_.clear();
  pending_.clear();
  // With no last time known, the first bytes of the new file get a time mark.
  lastBytesMs_.reset();
  // O_EXCL: created here or not at all, so an existing file is never truncated.
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_CREAT | O_CLOEXEC | (existing == Existing::Keep ? O_EXCL : 0), 0666);
  if (fd < 0) {
    error_ = CaptionMessage::Plain(path + ": " + std::strerror(errno));
    return false;
  }
  // Held while the capture is written, so no budget of another station removes it meanwhile;
  // a file another process writes is not taken over.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = {KALVEN6_CAPTION("Caption", "%1: в него уже пишет другой процесс"), {path}};
    ::close(fd);
    return false;
  }
  struct stat st {};
  // Only a regular file is truncated, as ftruncate fails on a pipe. It happens after the lock is
  // held, so a file another process is recording keeps its contents.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if ((regular && ::ftruncate(fd, 0) != 0) || !(file_ = ::fdopen(fd, "wb"))) {
    error_ = CaptionMessage::Plain(path + ": " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  error_ = {};
  pending_ = EncodeCaptureHeader(header);
  return Flush();
}

void CaptureRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CaptureRecorder::Append(std::span<const uint8_t> bytes, int64_t utcMs, int64_t monotonicMs) {
  if (!file_ || bytes.empty()) return true;
  // Silence is measured on the monotonic clock, so setting the wall clock neither adds nor hides a
  // mark. Bytes at 1000 and 3000 ms share one mark; the next at 5001 ms get a new one.
  if (!lastBytesMs_ || monotonicMs - *lastBytesMs_ > kCaptureSilenceMs) {
    // The bytes from before the silence must be in pending_ ahead of the mark, or it would date
    // them too.
    EndRun();
    AppendTimeMark(pending_, utcMs);
  }
  lastBytesMs_ = monotonicMs;
  run_.insert(run_.end(), bytes.begin(), bytes.end());
  return true;
}

void CaptureRecorder::EndRun() {
  AppendModuleRecords(pending_, run_);
  run_.clear();
}

bool CaptureRecorder::Flush() {
  if (!file_) return true;
  EndRun();
  if (!pending_.empty()) {
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) return fail();
    bytes_ += pending_.size();
    pending_.clear();
  }
  return std::fflush(file_) == 0 || fail();
}

bool CaptureRecorder::fail() {
  // The message is built before Close, because fclose may change errno.
  error_ = CaptionMessage::Plain(path_ + ": " + std::strerror(errno));
  Close();
  return false;
}

}  // namespace kalven6
