/*
 * Runs a table of texts through AppendCsvText and back through CsvCellText: a first character that
 * could start a formula, or an apostrophe, gets an apostrophe in front, which reading takes off
 * again.
 */
#include "base/csv_text.h"

#include <gtest/gtest.h>

namespace kalven6 {
namespace {

// Each text as its cell is written, and read back as it was.
TEST(CsvTextTest, AFormulaStartIsWrittenAsTextAndReadsBack) {
  const struct {
    std::string text;
    // False does not rule quotes out: a carriage return, comma or quote in the text brings them
    // anyway. True adds them even around an empty text.
    bool quoted;
    std::string cell;
  } cases[] = {
      {"=cmd|' /C calc'!A0", false, "'=cmd|' /C calc'!A0"},
      {"+1+1", false, "'+1+1"},
      {"-2", false, "'-2"},
      {"@SUM(A1)", false, "'@SUM(A1)"},
      {"\tx", false, "'\tx"},
      {"\rx", false, "\"'\rx\""},
      {"=HYPERLINK(\"http://x\",\"y\")", false, "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"'quoted", false, "''quoted"},
      {"a=b", false, "a=b"},
      {"Gap: 3 frames lost (0.375 s)", false, "Gap: 3 frames lost (0.375 s)"},
      {"проснулся", true, "\"проснулся\""},
      {"", true, "\"\""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string cell;
    AppendCsvText(cell, c.text, c.quoted);
    EXPECT_EQ(cell, c.cell);
    EXPECT_EQ(CsvCellText(cell), c.text);
  }
}

}  // namespace
}  // namespace kalven6
