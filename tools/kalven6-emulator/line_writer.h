// The module's transmit side of the serial line: queues what the module sends and writes it to
// the pseudo-terminal without ever blocking. With splitting on, the bytes leave in random small
// pieces with short pauses, as a slow or busy module would deliver them. Bytes are never lost or
// reordered: when the station does not read, the queue holds them and reports itself busy.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "random_source.h"

namespace kalven6::emulator {

class LineWriter {
 public:
  static constexpr int64_t kNever = INT64_MAX;
  // Above this many queued bytes the device holds its frames back.
  static constexpr size_t kBusyBytes = 16384;

  LineWriter(int fd, bool split, uint64_t seed) : fd_(fd), split_(split), rng_(seed, 4) {}

  void Queue(std::span<const uint8_t> bytes, int64_t nowUs);
  // Writes every piece that is due; false with `error` set when the line failed for good.
  bool Flush(int64_t nowUs, std::string& error);

  bool busy() const { return queuedBytes_ > kBusyBytes; }
  size_t queuedBytes() const { return queuedBytes_; }
  // The line refused bytes: wait until it is writable again.
  bool waitingForLine() const { return blocked_; }
  // When the next piece may be written (kNever: nothing queued, or waiting for the line).
  int64_t NextDueUs() const;

 private:
  struct Piece {
    std::vector<uint8_t> bytes;
    int64_t dueUs;
  };

  int fd_;
  bool split_;
  RandomSource rng_;
  std::deque<Piece> pieces_;
  size_t frontWritten_ = 0;
  size_t queuedBytes_ = 0;
  int64_t lastDueUs_ = 0;
  bool blocked_ = false;
};

}  // namespace kalven6::emulator
