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
  std::optional<CaptionMessage> error;  // a damaged header or body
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

// The header of `header` as a station wrote it before version 2: no time zone (whatever `header`
// names), and a body of the module's bytes unchanged, without time marks.
inline std::vector<uint8_t> EncodeVersionOneHeader(const CaptureHeader& header) {
  CaptureHeader unzoned = header;
  unzoned.zone.clear();
  std::vector<uint8_t> bytes = EncodeCaptureHeader(unzoned);
  bytes.pop_back();  // the zone's length
  bytes[8] = 1;
  bytes[10] = uint8_t(bytes.size());
  bytes[11] = uint8_t(bytes.size() >> 8);
  return bytes;
}

}  // namespace kalven6::testing
