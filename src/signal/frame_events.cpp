/*
 * Builds the status-log text of a frame event: std::visit hands the record the variant holds to
 * the matching Line overload. An alternative added to FrameEvent needs its own overload, or
 * StatusLine does not compile.
 */
#include "signal/frame_events.h"

#include "base/hex.h"
#include "base/time_text.h"

namespace kalven6 {

namespace {

std::string Line(const FrameGap& gap) {
  return FrameGapLine(gap);
}

std::string Line(const FirstFrame& frame) {
  return FrameGapLine(FrameGap{0, 1, frame.received, frame.labelMsOfDay});
}

std::string Line(const ShortFrame& frame) {
  std::string line = "Short frame: ";
  AppendDecimal(line, frame.length);
  line += " bytes (";
  AppendTimeOfDay(line, frame.labelMsOfDay);
  line.push_back(')');
  return line;
}

}  // namespace

std::string StatusLine(const FrameEvent& event) {
  return std::visit([](const auto& e) { return Line(e); }, event);
}

}  // namespace kalven6
