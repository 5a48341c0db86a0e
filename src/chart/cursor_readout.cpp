/*
 * Builds the cursor read-out in stages and returns at the first missing piece, so the fields
 * filled so far are shown and the rest stay unset. Besides returning texts, a complete reading
 * also turns the arrow through the chart's orientation sink.
 */
#include "chart/cursor_readout.h"

#include <charconv>

#include "base/orientation_sink.h"

namespace kalven6 {

std::string GeneralNumber(double v, std::string_view decimalSeparator) {
  // Locale-free, so the separator is the one asked for whatever the process locale says.
  char text[32];
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". The longest result, with
  // sign, point and exponent, fits the 32 characters.
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  std::string out(text, r.ptr);
  if (const size_t dot = out.find('.'); dot != std::string::npos)
    out.replace(dot, 1, decimalSeparator);
  return out;
}

std::optional<CursorReadout> ReadCursor(const Chart& chart) {
  // The cast drops the fraction: 1.9 reads sample 1, and 0.9 becomes 0 and gives no read-out.
  const int64_t x = int64_t(chart.view().cursor().XValue);
  if (x <= 0) return std::nullopt;
  CursorReadout out;
  out.position = {KALVEN6_CAPTION("Caption", "Х=%1 Y=%2"),
                  {std::to_string(x), std::to_string(int64_t(chart.view().cursor().YValue))}};
  if (x >= chart.store().sampleCount()) return out;
  const std::optional<double> ax = YValueAt(chart.store(), PosSeries2, x);
  const std::optional<double> ay = YValueAt(chart.store(), PosSeries3, x);
  const std::optional<double> az = YValueAt(chart.store(), PosSeries4, x);
  if (!ax || !ay || !az) return out;
  out.time = chart.store().clockText(x);
  const std::optional<double> vcnl = YValueAt(chart.store(), PosSeries16, x);
  // The time is already set here, so a sample without this value still shows its time but no ACC
  // texts.
  if (!vcnl) return out;
  out.vcnl = "VCNL=" + GeneralNumber(*vcnl);
  out.accX = "ACC X=" + std::to_string(int64_t(*ax));
  out.accY = "ACC Y=" + std::to_string(int64_t(*ay));
  out.accZ = "ACC Z=" + std::to_string(int64_t(*az));
  if (*ax != 0.0 && *ay != 0.0 && *az != 0.0) {
    if (OrientationSink* sink = chart.orientationSink())
      sink->SetArrowDirection(float(*ax - SeriesOffset), float(-(*az - SeriesOffset)),
                              float(*ay - SeriesOffset));
  }
  return out;
}

}  // namespace kalven6
