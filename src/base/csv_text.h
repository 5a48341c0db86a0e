// Text and number cells of the station's CSV files (marks, gaps, the epochs' positions). A
// spreadsheet runs a cell that begins with = + - @, a tab or a carriage return as a formula, in
// quotes or not
// ("=HYPERLINK(...)", "=cmd|' /C calc'!A0"). Such a text is written with an apostrophe in front,
// which spreadsheets take as "this is text" and do not show, and which the station's CSV import
// takes away again. A text that itself begins with an apostrophe gets one more, so every text
// reads back as it was written.
#pragma once

#include <string>
#include <string_view>

namespace kalven6 {

// Appends `text` as one cell: with the apostrophe when its start would be a formula (or is an
// apostrophe), in quotes (a quote doubled) when `quoted` or when it holds a comma, a quote or a
// line break.
void AppendCsvText(std::string& out, std::string_view text, bool quoted = false);

// Appends `value` as a cell in the shortest form that reads back to the same double.
void AppendCsvNumber(std::string& out, double value);

// The text of a cell AppendCsvText wrote: its quotes taken away (a doubled quote read as one),
// then the apostrophe in front.
std::string CsvCellText(std::string_view cell);

}  // namespace kalven6
