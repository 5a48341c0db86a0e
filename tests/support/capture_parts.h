// A capture taken apart by the station's own reader: its header, the module's bytes and the time
// marks among them, for tests that compare what was recorded with what was sent.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "link/capture_body.h"
#include "link/capture_header.h"

namespace kalven6::testing {

struct CaptureParts {
  std::optional<CaptureHeader> header;
  std::string module;  // the module's bytes, in order
  std::vector<TimeMark> marks;
  std::optional<std::string> error;  // a damaged header or body
};

inline CaptureParts SplitCapture(const std::string& capture) {
  std::istringstream in(capture);
  CaptureHead head = ReadCaptureHead(in);
  CaptureParts parts;
  parts.header = head.header;
  parts.error = head.error;
  if (head.error) return parts;
  CaptureBodyReader body(in, head.timeMarks, head.lead);
  std::vector<uint8_t> bytes;
  body.Read(bytes, capture.size());
  parts.module.assign(bytes.begin(), bytes.end());
  parts.marks.assign(body.marks().begin(), body.marks().end());
  parts.error = body.fault();
  return parts;
}

}  // namespace kalven6::testing
