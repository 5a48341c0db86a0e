// The header a capture begins with: who wrote it, on which port, and when it started, so a
// replayed night knows its date and time. Its version says how the body that follows is laid
// out (capture_body.h): version 1 the module's bytes unchanged, version 2 with time marks. A
// capture without a header (older recordings) is all module bytes and replays as it always did; a
// damaged header (cut short, a wrong signature, a newer version) is refused in words rather
// than replayed as module bytes. The layout is in docs/capture-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/caption.h"
#include "base/local_instant.h"

namespace kalven6 {

// Version 2 adds the time zone to the header and lays the body out in records with time marks;
// version 1 headers read as before, without a zone, their body the module's bytes unchanged.
inline constexpr uint16_t kCaptureHeaderVersion = 2;
// The longest header this version writes: the fixed part and three texts of up to 255 bytes.
inline constexpr size_t kCaptureHeaderMaxBytes = 27 + 255 + 255 + 255;

struct CaptureHeader {
  LocalInstant start;  // when the capture was opened for writing, before its first byte
  std::string writer;  // the program and its version (the station's name, "kalven6-emulator")
  std::string port;    // the module port it was read from (empty: none)
  std::string zone{};  // the station's time zone ("Europe/Berlin"; empty: unknown)

  bool operator==(const CaptureHeader&) const = default;
};

// The header's bytes; texts longer than 255 bytes are cut (at a character boundary).
std::vector<uint8_t> EncodeCaptureHeader(const CaptureHeader& header);

// A capture split into its header and its body (the module's bytes).
struct CaptureHead {
  std::optional<CaptureHeader> header;  // none: a capture written without one
  size_t bodyOffset = 0;                // where the module's bytes begin
  bool timeMarks = false;               // the body holds time marks (version 2)
  std::optional<CaptionMessage> error;  // the header is damaged: refuse the capture
  // ReadCaptureHead: the body's first bytes, read in telling a header from module bytes.
  std::vector<uint8_t> lead;
};

// Splits `lead`, the capture's first kCaptureHeaderMaxBytes bytes (all of it when shorter).
CaptureHead ParseCaptureHead(std::span<const uint8_t> lead);

// Reads the header at the start of `capture` without seeking, so a pipe reads as well as a file:
// what it read of the body is in `lead`, the stream stands after it (with an error, where it
// stands is unspecified).
CaptureHead ReadCaptureHead(std::istream& capture);

}  // namespace kalven6
