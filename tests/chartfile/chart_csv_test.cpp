/*
 * Writes charts as CSV and reads them back, comparing exact text on the way out and exact values
 * on the way in. The fixture supplies a chart, its sample counter and a directory; Write turns
 * literal text into a file for the importer, and Read returns what the exporter produced. Round
 * trips load into a second chart with its own counter, so data left over from the first cannot
 * make them pass. Refused files are loaded over a chart that already holds data, which must
 * survive.
 */
#include "chartfile/chart_csv.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/chart_fixture.h"

namespace kalven6::testing {
namespace {

namespace fs = std::filesystem;

class ChartCsvTest : public ChartFilesFixture {
 protected:
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

std::string HeaderRow() {
  std::string h = "sample,time";
  for (const SeriesDef& def : kSeriesTable) h += std::string(",") + def.title;
  return h + ",datetime,gap,mark\n";
}

TEST_F(ChartCsvTest, ExportWritesTheReplayColumnsWithEmptyCellsPastASeriesEnd) {
  Fill(3);
  // 0.1 has no exact binary form; the row below expects the short text that reads back as the same
  // double, not a long expansion.
  chart.store().editSeries(PosSeries16).setY(1, 0.1);
  chart.store().editSeries(PosSeries14).clear();
  // Series14 now has a single point, so its cell, the last of the series columns, is empty in rows
  // 1 and 2. Row 0 ends in three commas for datetime, gap and mark, the later rows in four.
  chart.store().editSeries(PosSeries14).append(1e21);
  const std::string path = (dir / "small.csv").string();
  const ChartFileResult r = ExportChartCsv(chart.store(), path);
  ASSERT_TRUE(r.ok) << r.message;
  std::string expected = HeaderRow();
  const char* rows[] = {
      "0,00:00:00.000,0,1000,2000,3000,4000,5000,6000,7000,8000,9000,10000,11000,12000,13000,"
      "14000,1e+21,,,\n",
      "1,00:00:01.000,0.1,1001,2001,3001,4001,5001,6001,7001,8001,9001,10001,11001,12001,13001,"
      "14001,,,,\n",
      "2,00:00:02.000,2,1002,2002,3002,4002,5002,6002,7002,8002,9002,10002,11002,12002,13002,"
      "14002,,,,\n"};
  for (const char* row : rows) expected += row;
  EXPECT_EQ(Read(path), expected);
}

TEST_F(ChartCsvTest, ImportBringsBackTheSeriesAndLabelsWithDefaultView) {
  Fill(40);
  // A third has no finite decimal form, so the exact comparison below holds only if enough digits
  // are written.
  chart.store().editSeries(PosSeries5).setY(7, 1.0 / 3.0);
  const std::string path = (dir / "all.csv").string();
  ASSERT_TRUE(ExportChartCsv(chart.store(), path).ok);

  SampleCount otherState;
  Chart other(otherState);
  // These settings differ from the defaults on purpose: a CSV carries no view or style, and the
  // import has to reset what the target chart had.
  other.view().setVisible(3, false);
  other.view().setLeft({5, 6});
  other.store().setStyle(2, {"x", 1, 1, 1, 1});
  const ChartFileResult r = ImportChartCsv(other, path);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.seriesCount, kSeriesCount);
  for (int p = 0; p < kSeriesCount; ++p) {
    ASSERT_EQ(other.store().series(p).count(), 40u);
    for (size_t i = 0; i < 40; ++i)
      EXPECT_EQ(other.store().series(p).y(i), chart.store().series(p).y(i));
  }
  EXPECT_EQ(other.store().series(PosSeries16).labelText(39), "00:00:39.000");
  EXPECT_TRUE(other.view().visible(3));
  EXPECT_EQ(other.view().left(), (AxisRange{0.0, ChartView::kLeftAxisStartMax}));
  EXPECT_EQ(other.store().style(2), DefaultSeriesStyle(2));
  EXPECT_EQ(otherState.GlobalDataLen, 40);
  EXPECT_EQ(other.view().bottom(), (AxisRange{0.0, 40.0}));
}

TEST_F(ChartCsvTest, ImportLoadsTheColumnsThatNameSeriesAndRefusesWhenNoneDo) {
  Fill(5);
  // A column may be headed by a series' short name (Series5) or by its title (S2 - ACC X). Pulse
  // is neither, so it is skipped and mentioned in the message while the other two load.
  const std::string some = Write("some.csv",
                                 "sample,time,Series5,S2 - ACC X,Pulse\n"
                                 "0,10:00:00.000,1.5,7,99\n"
                                 "1,10:00:00.000,2.5,8,98\n");
  const ChartFileResult r = ImportChartCsv(chart, some);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.seriesCount, 2);
  EXPECT_NE(r.message.text().find("серий: \"Pulse\""), std::string::npos) << r.message;
  EXPECT_EQ(chart.store().series(PosSeries5).y(1), 2.5);
  EXPECT_EQ(chart.store().series(PosSeries2).y(0), 7.0);
  EXPECT_EQ(chart.store().series(PosSeries16).count(), 0u);  // no column: emptied
  EXPECT_EQ(state.GlobalDataLen, 2);

  struct Bad {
    std::string text;
    const char* message;
  };
  const Bad bad[] = {
      {"sample,time,Pulse,Temp\n0,,1,2\n", "ни один столбец не называет серию"},
      {"a,b,c\n", "не CSV графика"},
      {"", "файл пуст"},
      {"sample,time,Series5\n0,,1\n2,,2\n", "строка 3: номер отсчёта не 1"},
      {"sample,time,Series5\n0,,x\n", "строка 2: не число в Series5"},
      // A row longer than the header: the message still names the column.
      {"sample,time,Series5\n0,,x" + std::string(300, 'y') + "\n", "не число в Series5"},
      {"sample,time,Series5\n0,,1,2\n", "строка 2: ячеек 4 вместо 3"},
      {"sample,time,Series5\n0,,\n1,,4\n", "строка 3: значение после конца Series5"},
      {"sample,time,Series5\n0,noon,1\n", "строка 2: \"noon\" — не метка"},
      {"sample,time,Series5\n0,,nan\n", "строка 2: \"nan\" в Series5 — не конечное число"},
      {"sample,time,S2 - ACC X,Series5\n0,,1,2\n1,,-inf,3\n",
       "строка 3: \"-inf\" в S2 - ACC X — не конечное число"},
      {"sample,time,Series5\n0,,INF\n", "строка 2: \"INF\" в Series5 — не конечное число"},
      {"sample,time,Series5,S5-VCNL-LowPass\n", "два столбца"},
      {"sample,time,Series5,mark\n0,,1,\"a\tb\"\n",
       "строка 2: текст отметки: содержит перевод строки или другой управляющий символ"},
      {"sample,time,Series5,mark\n0,,1,\"\xC3\x28\"\n", "текст отметки: не в кодировке UTF-8"},
      {"sample,time,Series5,mark\n0,,1,\"a\n1,,2,\n",
       "строка 2: кавычки ячейки не закрыты до конца файла"},
      {"sample,time,Series5,datetime\n0,,1,0001-01-01T00:00:00.000Z\n",
       "строка 2: дата и время \"0001-01-01T00:00:00.000Z\": его начало — не дата между 1970 и "
       "9999 годами"},
      {"sample,time,Series5,datetime\n0,,1,9999-12-31T23:30:00.000-01:00\n",
       "строка 2: дата и время \"9999-12-31T23:30:00.000-01:00\": его начало — не дата между 1970 "
       "и 9999 годами"},
      {"sample,time,Series5,datetime\n0,,1,9999-12-31T23:59:59.950Z\n1,,2,\n",
       "последний отсчёт записи пришёлся бы на время после 9999 года"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    const ChartFileResult refused = ImportChartCsv(chart, Write("bad.csv", b.text));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.text().find(b.message), std::string::npos) << refused.message;
    // 2.5 and the count of 2 come from the good import above, so a refused file has replaced
    // neither points nor counter.
    EXPECT_EQ(chart.store().series(PosSeries5).y(1), 2.5);
    EXPECT_EQ(state.GlobalDataLen, 2);
  }
}

// Several marks at one sample share a cell, one per line; "" is a mark without a text, an empty
// cell none.
TEST_F(ChartCsvTest, MarksRoundTripThroughTheMarkColumn) {
  Fill(10);
  const std::vector<ChartMark> marks = {
      {0, "a, \"b\""}, {0, ""}, {0, "проснулся"}, {5, ""}, {9, "конец"}};
  chart.store().setMarks(marks);
  const std::string path = (dir / "marks.csv").string();
  ASSERT_TRUE(ExportChartCsv(chart.store(), path).ok);
  const std::string text = Read(path);
  // The three marks of sample 0 fill one quoted cell: the first with its quotes doubled, an empty
  // line for the mark without text, then the third. The 1 after the closing quote starts the next
  // row.
  EXPECT_NE(text.find(",\"a, \"\"b\"\"\n\nпроснулся\"\n1,"), std::string::npos) << text;
  EXPECT_NE(text.find(",\"\"\n6,"), std::string::npos) << text;
  EXPECT_NE(text.find(",,\n7,"), std::string::npos) << text;

  SampleCount otherState;
  Chart other(otherState);
  const ChartFileResult r = ImportChartCsv(other, path);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(other.store().marks(), marks);
  // Row 0 spans three lines of the file, so a reader that split on line breaks alone would
  // misplace the rows after it.
  EXPECT_EQ(other.store().series(PosSeries5).y(9), KnownValue(PosSeries5, 9));
  EXPECT_EQ(otherState.GlobalDataLen, 10);
}

// A mark or gap text a spreadsheet would run as a formula is written behind an apostrophe, which
// the import takes away again: every mark reads back as it was.
TEST_F(ChartCsvTest, TextsASpreadsheetWouldRunAreWrittenAsTextAndReadBack) {
  Fill(10);
  // An apostrophe goes before text starting with =, +, -, @ or an apostrophe. The last is needed
  // so that taking one away on import gives 'quoted back unchanged. In a=b the sign is not first,
  // so nothing is added.
  const struct {
    std::string text;
    std::string cell;
  } cases[] = {
      {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
      {"+1+1", "\"'+1+1\""},
      {"-2", "\"'-2\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"'quoted", "\"''quoted\""},
      {"a=b", "\"a=b\""},
  };
  std::vector<ChartMark> marks;
  // The size is read before the push, so case i is marked at sample i.
  for (const auto& c : cases) marks.push_back({int64_t(marks.size()), c.text});
  chart.store().setMarks(marks);
  // The seven marks take samples 0 to 6, which leaves row 8 with a gap text and an empty mark
  // cell.
  chart.store().setGaps({{8, "=1+1", 125}});
  const std::string path = (dir / "formulas.csv").string();
  ASSERT_TRUE(ExportChartCsv(chart.store(), path).ok);
  const std::string text = Read(path);
  // The mark is the last cell of its row, so the number of the next row has to follow it directly.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NE(text.find("," + cases[i].cell + "\n" + std::to_string(i + 1) + ","),
              std::string::npos)
        << cases[i].text << "\n"
        << text;
  EXPECT_NE(text.find(",'=1+1,\n9,"), std::string::npos) << text;

  SampleCount otherState;
  Chart other(otherState);
  const ChartFileResult r = ImportChartCsv(other, path);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(other.store().marks(), marks);
}

// Spreadsheets put a byte-order mark before the header of a UTF-8 CSV.
TEST_F(ChartCsvTest, AByteOrderMarkBeforeTheHeaderIsPassedOver) {
  // The file also has CR LF line ends: a CR left in place would spoil both the name Series5 and
  // the number 1.5. The letter s is no hex digit, so it ends the \xBF escape.
  const ChartFileResult r =
      ImportChartCsv(chart, Write("bom.csv", "\xEF\xBB\xBFsample,time,Series5\r\n0,,1.5\r\n"));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(chart.store().series(PosSeries5).y(0), 1.5);
}

}  // namespace
}  // namespace kalven6::testing
