// The body of a capture, after its header. Version 1 (and a capture without a header) is the
// module's bytes as they came. Version 2 keeps them in records and puts a time mark before the
// bytes that came first and before those that came after every silence of the line, so a replay
// gives each sample the time it arrived rather than counting from when the port opened. The
// layout is in docs/capture-format.md.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/caption.h"

namespace kalven6 {

// A line quiet for longer than this gets a new time mark when bytes come again.
inline constexpr int64_t kCaptureSilenceMs = 2000;

// Version 2: appends `bytes` as records of module bytes.
void AppendModuleRecords(std::vector<uint8_t>& out, std::span<const uint8_t> bytes);
// Version 2: appends a time mark, `utcMs` the instant the bytes after it arrived.
void AppendTimeMark(std::vector<uint8_t>& out, int64_t utcMs);

// When the module bytes after `moduleBytes` of them arrived.
struct TimeMark {
  uint64_t moduleBytes = 0;
  int64_t utcMs = 0;
  bool operator==(const TimeMark&) const = default;
};

// Reads a body as a stream (a file or a pipe; nothing is sought): its module bytes, and in
// version 2 its time marks.
class CaptureBodyReader {
 public:
  // `lead`: the body's first bytes, already read with the header.
  CaptureBodyReader(std::istream& in, bool timeMarks, std::vector<uint8_t> lead = {});

  // Appends up to `n` module bytes to `out`; fewer only at the body's end (or a fault).
  void Read(std::vector<uint8_t>& out, size_t n);
  // The time marks read so far and not yet taken, in order.
  std::deque<TimeMark>& marks() { return marks_; }
  // Bytes of the body read so far (records and marks included).
  uint64_t bytesRead() const { return bytesRead_; }
  // Why the body could not be read to its end (an I/O error, a damaged record); none when it
  // could. A record cut short by the end of the file is no fault: a capture ends so when the
  // station stopped in the middle of a write.
  const std::optional<CaptionMessage>& fault() const { return fault_; }

 private:
  // Up to `n` raw body bytes into `to`; how many.
  size_t ReadRaw(uint8_t* to, size_t n);
  // The next record; false at the end or at a fault.
  bool NextRecord();

  std::istream& in_;
  bool timeMarks_;
  std::vector<uint8_t> lead_;
  size_t leadAt_ = 0;
  size_t runLeft_ = 0;  // module bytes left in the record being read
  uint64_t moduleBytes_ = 0;
  uint64_t bytesRead_ = 0;
  bool ended_ = false;
  std::deque<TimeMark> marks_;
  std::optional<CaptionMessage> fault_;
};

}  // namespace kalven6
