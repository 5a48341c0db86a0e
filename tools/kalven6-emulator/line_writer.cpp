/*
 * Keeps outgoing bytes in a queue of timed pieces and writes those that are due to a non-blocking
 * descriptor. Queue fixes the pieces and their times, Flush writes from the front and remembers
 * how far it got, and NextDueUs tells the caller how long it may sleep.
 */
#include "line_writer.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kalven6::emulator {

void LineWriter::Queue(std::span<const uint8_t> bytes, int64_t nowUs) {
  if (bytes.empty()) return;
  queuedBytes_ += bytes.size();
  if (!split_) {
    pieces_.push_back({{bytes.begin(), bytes.end()}, nowUs});
    return;
  }
  // Starting no earlier than the previous call's last due time keeps the queue sorted by time, so
  // Flush need only look at the front.
  int64_t due = std::max(nowUs, lastDueUs_);
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t size = std::min<size_t>(1 + rng_.below(7), bytes.size() - at);
    pieces_.push_back({{bytes.begin() + long(at), bytes.begin() + long(at + size)}, due});
    at += size;
    due += 100 + int64_t(rng_.below(1400));
  }
  lastDueUs_ = due;
}

bool LineWriter::Flush(int64_t nowUs, std::string& error) {
  blocked_ = false;
  while (!pieces_.empty() && pieces_.front().dueUs <= nowUs) {
    const Piece& piece = pieces_.front();
    const ssize_t n =
        ::write(fd_, piece.bytes.data() + frontWritten_, piece.bytes.size() - frontWritten_);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        blocked_ = true;
        return true;
      }
      error = std::string("write to the pseudo-terminal failed: ") + std::strerror(errno);
      return false;
    }
    // A write may take only part of a piece; the rest goes out from this offset on the next turn.
    frontWritten_ += size_t(n);
    queuedBytes_ -= size_t(n);
    if (frontWritten_ == piece.bytes.size()) {
      pieces_.pop_front();
      frontWritten_ = 0;
    }
  }
  return true;
}

int64_t LineWriter::NextDueUs() const {
  // The front piece is already due when the line is blocked; returning its time would make the
  // caller spin instead of waiting for the line.
  if (pieces_.empty() || blocked_) return kNever;
  return pieces_.front().dueUs;
}

}  // namespace kalven6::emulator
