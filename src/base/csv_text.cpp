/*
 * Writes single CSV cells and reads them back; reading undoes the steps of writing in reverse,
 * quotes first and then the apostrophe.
 */
#include "base/csv_text.h"

#include <charconv>

namespace kalven6 {

namespace {

bool NeedsApostrophe(std::string_view text) {
  return !text.empty() &&
         std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvText(std::string& out, std::string_view text, bool quoted) {
  quoted = quoted || text.find_first_of(",\"\n\r") != std::string_view::npos;
  if (quoted) out.push_back('"');
  // Goes inside the quotes, since a quoted =A,1 would still run as a formula: the cell becomes
  // "'=A,1".
  if (NeedsApostrophe(text)) out.push_back('\'');
  for (const char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quoted) out.push_back('"');
}

void AppendCsvNumber(std::string& out, double value) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room.
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}

std::string CsvCellText(std::string_view cell) {
  std::string text;
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
    cell = cell.substr(1, cell.size() - 2);
    for (size_t i = 0; i < cell.size(); ++i) {
      text.push_back(cell[i]);
      // Skips the second quote of a pair; a lone one is kept as it is.
      if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
  } else {
    text = cell;
  }
  if (!text.empty() && text.front() == '\'') text.erase(0, 1);
  return text;
}

}  // namespace kalven6
