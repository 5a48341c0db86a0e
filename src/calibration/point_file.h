// The calibration's point lines and its file "k_linearize.txt": the memo's lines in order, each
// ended by CR LF, UTF-8 without a byte-order mark. The file is replaced whole after every point,
// through a file written beside it and renamed over it, so a failure or crash mid-write leaves the
// previous file intact.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalven6 {

inline constexpr const char* kPointFileName = "k_linearize.txt";
inline constexpr const char* kMemoFirstLine = "Коэффициенты линеаризации";

// "xk[i]=step; yk[i]=reading;" with both numbers in the shortest general form of up to 15
// significant digits and `decimalSeparator` (the locale's) for the decimal point.
std::string PointLine(int32_t index, double step, double reading,
                      std::string_view decimalSeparator);

// The memo's text as lines (LF or CR LF breaks); a final line break starts no further line.
std::vector<std::string> MemoLines(std::string_view text);
// The memo text of `lines` (LF breaks).
std::string MemoText(const std::vector<std::string>& lines);

// The file's bytes: every line followed by CR LF.
std::string PointFileContent(const std::vector<std::string>& lines);

}  // namespace kalven6
