// Opening a capture for replay: a file, or a stream that cannot be sought (a pipe, a FIFO,
// /dev/stdin), which is read as it comes. What is not readable (a directory, a missing or
// unreadable path) is refused in words before anything is read, rather than taken for an empty
// capture; so is a capture whose header is damaged.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "link/capture_header.h"

namespace kalven6 {

// A capture ready to be replayed: what its header says and its body, standing after the header.
struct CaptureInput {
  std::string path;                     // for messages; empty for a stream in memory
  std::optional<CaptureHeader> header;  // none: a capture written without one
  // When it was recorded: its header's start, or one given for it; none when unknown.
  std::optional<LocalInstant> start;
  // The time zone it was recorded in (its header's, with its header's start; empty: unknown).
  std::string zone;
  bool timeMarks = false;              // its body holds time marks (header version 2)
  std::vector<uint8_t> lead;           // the body's first bytes, read with the header
  std::istream* body = nullptr;        // the rest of the body
  std::unique_ptr<std::istream> file;  // the file body reads, when opened here
  uint64_t size = 0;                   // the file's size in bytes; 0 when unknown (a pipe)
};

// Opens the capture at `path` and reads its header; the reason when it is no capture that can be
// read.
std::optional<CaptionMessage> OpenCapture(const std::string& path, CaptureInput& capture);

// Reads the header of a capture in `stream` (which must outlive `capture`); the reason when it is
// damaged.
std::optional<CaptionMessage> ReadCaptureInput(std::istream& stream, CaptureInput& capture);

// The capture's size in bytes (0 when unknown), for progress.
uint64_t CaptureSize(const std::string& path);

}  // namespace kalven6
