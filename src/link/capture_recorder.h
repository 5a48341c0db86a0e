// Records a capture: its header (when it started, the writer, the port), then every byte read
// from the module port, appended to a file as it arrives and flushed at the end of every delivery
// (one flush for the header and payload reads of its packets, one record of module bytes), so
// that a crash or a power cut loses at most the delivery under way, and kalven6-replay can
// reproduce what the station saw. The first bytes, and the first after every silence of the line,
// get a time mark (capture_body.h): a replay knows when each sample came.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/caption.h"
#include "link/capture_header.h"

namespace kalven6 {

class CaptureRecorder {
 public:
  // What Open does with a file that is already there.
  enum class Existing { Replace, Keep };

  CaptureRecorder() = default;
  CaptureRecorder(const CaptureRecorder&) = delete;
  CaptureRecorder& operator=(const CaptureRecorder&) = delete;
  ~CaptureRecorder();

  // Starts a new capture file (closing one under way) with `header`, written and flushed at
  // once. With Existing::Keep a file already at `path` is refused, never overwritten; a file
  // another process is recording into is refused either way. The file stays locked (flock,
  // exclusive) until it is closed: a capture being written is one whose lock cannot be taken. On
  // failure, false and error() says why.
  bool Open(const std::string& path, const CaptureHeader& header,
            Existing existing = Existing::Replace);
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  // The file of the capture under way or last written.
  const std::string& path() const { return path_; }
  // Bytes written into it so far, its header's included.
  uint64_t bytesWritten() const { return bytes_; }

  // Appends bytes that arrived at `utcMs` (milliseconds since 1970, UTC), `monotonicMs` on the
  // timing clock; Flush() hands what was appended to the system. A write that fails closes the
  // capture (what was flushed before stays) and returns false, with error() saying why; later
  // calls do nothing until the next Open.
  bool Append(std::span<const uint8_t> bytes, int64_t utcMs, int64_t monotonicMs);
  bool Flush();
  const CaptionMessage& error() const { return error_; }

 private:
  bool fail();

  // Puts the module bytes appended since the last record into one.
  void EndRun();

  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t bytes_ = 0;
  std::vector<uint8_t> run_;            // module bytes not yet in a record
  std::vector<uint8_t> pending_;        // records not yet written
  std::optional<int64_t> lastBytesMs_;  // monotonic time of the last bytes appended
  CaptionMessage error_;
};

}  // namespace kalven6
