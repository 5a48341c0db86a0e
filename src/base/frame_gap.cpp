/*
 * Words a sequence break in two ways: from its 8-bit numbers for the log, and from a duration for
 * the exports.
 */
#include "base/frame_gap.h"

#include "base/hex.h"
#include "base/stream_rate.h"
#include "base/time_text.h"

namespace kalven6 {

std::string FrameGapLine(const FrameGap& gap) {
  std::string line = "SyncError ";
  // The cast wraps in eight bits: an expected 0 gives FF.
  AppendHex2(line, uint8_t(gap.expected - 1));
  line.push_back(' ');
  AppendHex2(line, gap.received);
  line += " (";
  AppendTimeOfDay(line, gap.labelMsOfDay);
  line.push_back(')');
  return line;
}

std::string GapWords(int64_t lostMs) {
  const int64_t frames = lostMs / kFramePeriodMs;
  std::string text = "Gap: " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") +
                     " lost (" + std::to_string(lostMs / 1000) + ".";
  // Zero-filled, so 1050 ms reads 1.050 and not 1.50.
  AppendDecimal(text, uint64_t(lostMs % 1000), 3);
  return text + " s)";
}

}  // namespace kalven6
