/*
 * Writes and reads the record layout of a capture body. The two append functions turn module bytes
 * and time marks into records, and the reader turns them back into a plain run of module bytes
 * with the marks queued beside it. Read drives the reader: it calls NextRecord whenever the
 * current run is used up, and both draw on ReadRaw, which serves the lead before the stream.
 */
#include "link/capture_body.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kalven6 {

namespace {

// The kinds of record, each its first byte: module bytes (a 16-bit count, then that many bytes)
// and a time mark (64-bit milliseconds since 1970, UTC).
constexpr uint8_t kModuleRecord = 0x01;
constexpr uint8_t kTimeMarkRecord = 0x02;
// The most a 16-bit count can hold: 70000 bytes become records of 65535 and 4465.
constexpr size_t kLongestRun = 0xFFFF;

}  // namespace

void AppendModuleRecords(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  // Empty input writes no record at all; NextRecord treats a zero count as damage.
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kLongestRun);
    out.push_back(kModuleRecord);
    out.push_back(uint8_t(n));
    out.push_back(uint8_t(n >> 8));
    out.insert(out.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    bytes = bytes.subspan(n);
  }
}

void AppendTimeMark(std::vector<uint8_t>& out, int64_t utcMs) {
  out.push_back(kTimeMarkRecord);
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(uint64_t(utcMs) >> (8 * i)));
}

CaptureBodyReader::CaptureBodyReader(std::istream& in, bool timeMarks, std::vector<uint8_t> lead)
    : in_(in), timeMarks_(timeMarks), lead_(std::move(lead)) {}

void CaptureBodyReader::Read(std::vector<uint8_t>& out, size_t n) {
  while (n > 0 && !ended_) {
    // A time mark leaves runLeft_ at 0, so the loop comes back here until a module record or the
    // end is met.
    if (timeMarks_ && runLeft_ == 0) {
      if (!NextRecord()) break;
      continue;
    }
    const size_t take = timeMarks_ ? std::min(n, runLeft_) : n;
    const size_t old = out.size();
    out.resize(old + take);
    const size_t got = ReadRaw(out.data() + old, take);
    // Drops the part of the enlarged buffer that a short read left unfilled.
    out.resize(old + got);
    moduleBytes_ += got;
    n -= got;
    if (timeMarks_) runLeft_ -= got;
    if (got < take) ended_ = true;
  }
}

size_t CaptureBodyReader::ReadRaw(uint8_t* to, size_t n) {
  size_t got = std::min(n, lead_.size() - leadAt_);
  // An empty lead has no data pointer to copy from.
  if (got > 0) std::memcpy(to, lead_.data() + leadAt_, got);
  leadAt_ += got;
  if (got < n && in_) {
    in_.read(reinterpret_cast<char*>(to + got), std::streamsize(n - got));
    got += size_t(in_.gcount());
    // Reaching the end of the file sets eof and fail but not bad, so a plain end is no fault.
    if (in_.bad()) fault_ = KALVEN6_CAPTION("Caption", "запись модуля не читается до конца");
  }
  bytesRead_ += got;
  return got;
}

bool CaptureBodyReader::NextRecord() {
  uint8_t kind = 0;
  uint8_t field[8] = {};
  // Reads n bytes into field; a short read ends the body without reporting damage.
  const auto cut = [&](size_t n) {
    if (ReadRaw(field, n) == n) return false;
    ended_ = true;
    return true;
  };
  if (cut(1)) return false;
  kind = field[0];
  if (kind == kModuleRecord) {
    if (cut(2)) return false;
    runLeft_ = size_t(field[0]) | size_t(field[1]) << 8;
    if (runLeft_ != 0) return true;
  } else if (kind == kTimeMarkRecord) {
    if (cut(8)) return false;
    uint64_t utcMs = 0;
    for (int i = 0; i < 8; ++i) utcMs |= uint64_t(field[i]) << (8 * i);
    // The mark holds the count of module bytes before it: one read after 300 bytes applies from
    // the 301st on.
    marks_.push_back({moduleBytes_, int64_t(utcMs)});
    return true;
  }
  ended_ = true;
  // The reported position counts from 0 and is the last byte read: an unknown kind in the body's
  // first byte is byte 0. An earlier I/O fault is kept.
  if (!fault_)
    fault_ = {KALVEN6_CAPTION("Caption",
                              "запись модуля повреждена: в её теле нет читаемой записи в байте %1"),
              {std::to_string(bytesRead_ - 1)}};
  return false;
}

}  // namespace kalven6
