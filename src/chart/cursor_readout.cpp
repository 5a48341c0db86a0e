#include "chart/cursor_readout.h"

#include <charconv>

#include "base/orientation_sink.h"

namespace kalven6 {

std::string GeneralNumber(double v, std::string_view decimalSeparator) {
  // Locale-free, so the separator is the one asked for whatever the process locale says.
  char text[32];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  std::string out(text, r.ptr);
  if (const size_t dot = out.find('.'); dot != std::string::npos)
    out.replace(dot, 1, decimalSeparator);
  return out;
}

std::optional<CursorReadout> ReadCursor(const Chart& chart) {
  const int64_t x = int64_t(chart.cursor.XValue);
  if (x <= 0) return std::nullopt;
  CursorReadout out;
  out.Label20 = {KALVEN6_CAPTION("Caption", "Х=%1 Y=%2"),
                 {std::to_string(x), std::to_string(int64_t(chart.cursor.YValue))}};
  if (x >= chart.state().GlobalDataLen) return out;
  const std::optional<double> ax = YValueAt(chart, PosSeries2, x);
  const std::optional<double> ay = YValueAt(chart, PosSeries3, x);
  const std::optional<double> az = YValueAt(chart, PosSeries4, x);
  if (!ax || !ay || !az) return out;
  out.Label25 = chart.series(PosSeries16).labelText(size_t(x));
  const std::optional<double> vcnl = YValueAt(chart, PosSeries16, x);
  if (!vcnl) return out;
  out.Label21 = "VCNL=" + GeneralNumber(*vcnl);
  out.Label22 = "ACC X=" + std::to_string(int64_t(*ax));
  out.Label23 = "ACC Y=" + std::to_string(int64_t(*ay));
  out.Label24 = "ACC Z=" + std::to_string(int64_t(*az));
  if (*ax != 0.0 && *ay != 0.0 && *az != 0.0) {
    if (OrientationSink* sink = chart.orientationSink())
      sink->SetArrowDirection(float(*ax - SeriesOffset), float(-(*az - SeriesOffset)),
                              float(*ay - SeriesOffset));
  }
  return out;
}

}  // namespace kalven6
