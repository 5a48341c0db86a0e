#include "base/frame_gap.h"

#include "base/hex.h"
#include "base/time_text.h"

namespace kalven6 {

std::string FrameGapLine(const FrameGap& gap) {
  std::string line = "SyncError ";
  AppendHex2(line, uint8_t(gap.expected - 1));
  line.push_back(' ');
  AppendHex2(line, gap.received);
  line += " (";
  AppendTimeOfDay(line, gap.labelMsOfDay);
  line.push_back(')');
  return line;
}

}  // namespace kalven6
