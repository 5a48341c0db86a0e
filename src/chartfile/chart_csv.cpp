/*
 * Writes a chart out as CSV rows and reads such a file back into a chart. Export takes one pass
 * over the store: at each row it gathers the series values, the clock label, the date and time,
 * the gap text and the marks, and hands them to a CsvSeriesWriter over a ReplacingFile, which is
 * committed only after the writer has flushed. Import runs record by record: the header settles
 * which series each column feeds, then the rows fill a LoadedChart. The chart itself is touched
 * only once the whole file has passed, and the first fault ends the reading with a message naming
 * its row.
 */
#include "chartfile/chart_csv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "base/csv_text.h"
#include "base/readable_file.h"
#include "base/refusing_reader.h"
#include "base/replacing_file.h"
#include "chart/recording_span.h"
#include "chartfile/mark_text.h"
#include "signal/csv_series_writer.h"

namespace kalven6 {

namespace {

// Export and import both report progress once per this many rows (65536), so the callback costs
// little next to the work on the rows.
constexpr size_t kProgressRows = 1 << 16;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The cells of a record, split at the commas outside quotes; a quoted cell keeps its quotes.
std::vector<std::string_view> SplitCells(std::string_view line) {
  // The views point into `line`, so they hold only while that string is neither changed nor
  // destroyed. There is always at least one cell: an empty line gives one empty cell, and "a,"
  // gives "a" and an empty one.
  std::vector<std::string_view> cells;
  const bool quotes = line.find('"') != std::string_view::npos;
  size_t from = 0;
  bool quoted = false;
  for (size_t at = 0;; ++at) {
    // Most records hold no quote: their commas are found at memchr's pace.
    at = quotes ? line.find_first_of(quoted ? "\"" : ",\"", at) : line.find(',', at);
    if (at == std::string_view::npos) {
      cells.push_back(line.substr(from));
      return cells;
    }
    // Each quote flips the state, so a doubled quote inside a quoted cell flips it twice and
    // leaves it as it was. In `1,"a,b"` the comma between a and b is passed over, and the cells
    // are `1` and `"a,b"`.
    if (line[at] == '"') {
      quoted = !quoted;
      continue;
    }
    cells.push_back(line.substr(from, at - from));
    from = at + 1;
  }
}

// None means that no record could be read, whether the file ended or the stream failed;
// ReadChecked tells the two apart afterwards with in.bad().
enum class Record { None, Read, Unclosed };

// The next record of `in` into `record`: a line, joined with the lines after it while a quoted
// cell is open (a cell may hold line breaks); each line's CR LF or LF is read as one line break.
// Unclosed when the file ends inside quotes.
Record ReadRecord(std::istream& in, std::string& record) {
  if (!std::getline(in, record)) return Record::None;
  if (!record.empty() && record.back() == '\r') record.pop_back();
  if (record.find('"') == std::string::npos) return Record::Read;
  // An odd number of quotes means a cell is still open. Doubled quotes add two and do not change
  // that: `0,"a` counts 1 and takes in the next line, and `b"` brings the count to 2 and closes
  // the record.
  size_t quotes = size_t(std::count(record.begin(), record.end(), '"'));
  std::string more;
  while (quotes % 2 == 1 && std::getline(in, more)) {
    if (!more.empty() && more.back() == '\r') more.pop_back();
    quotes += size_t(std::count(more.begin(), more.end(), '"'));
    record.push_back('\n');
    record += more;
  }
  return quotes % 2 == 0 ? Record::Read : Record::Unclosed;
}

// Strips every space and quote from both ends, in any mix, so ` "sample" ` becomes `sample`.
// Quotes inside the text stay as they are, which suits column names and dates but not free text;
// mark cells go through CsvCellText instead.
std::string_view Unquoted(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '"')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '"')) cell.remove_suffix(1);
  return cell;
}

// True only when the number takes up the entire text: "12x", " 12" and an empty text all fail. The
// type of `value` decides what counts as a number, so the same function reads sample indices,
// labels and floating-point values. It does not depend on the locale.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "hh:nn:ss.zzz" as milliseconds of the day.
std::optional<int32_t> ParseTimeOfDay(std::string_view t) {
  if (t.size() != 12 || t[2] != ':' || t[5] != ':' || t[8] != '.') return std::nullopt;
  int h = 0, m = 0, s = 0, ms = 0;
  if (!ParseWhole(t.substr(0, 2), h) || !ParseWhole(t.substr(3, 2), m) ||
      !ParseWhole(t.substr(6, 2), s) || !ParseWhole(t.substr(9, 3), ms) || h > 23 || m > 59 ||
      s > 59)
    return std::nullopt;
  // For "01:02:03.004" this is ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
  return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// The label of a row: a time of day, a whole number, or none.
bool ParseLabel(std::string_view text, LabelKind& kind, int32_t& label) {
  // An empty cell leaves `kind` alone, so unlabelled rows may stand among labelled ones of either
  // kind.
  if (text.empty()) {
    label = ChartSeries::kNoLabel;
    return true;
  }
  LabelKind found = LabelKind::Number;
  // The time of day is tried first. A number equal to kNoLabel is refused, because once stored it
  // could not be told from a row without a label.
  if (const std::optional<int32_t> ms = ParseTimeOfDay(text)) {
    found = LabelKind::TimeOfDay;
    label = *ms;
  } else if (!ParseWhole(text, label) || label == ChartSeries::kNoLabel) {
    return false;
  }
  // The first label found fixes the kind for the whole file; a later label of the other kind makes
  // the row fail.
  if (kind == LabelKind::None) kind = found;
  return kind == found;
}

// Columns the export writes besides the series: read apart ("datetime", "mark") or not read
// ("gap").
constexpr std::string_view kDateTimeColumn = "datetime";
constexpr std::string_view kGapColumn = "gap";
constexpr std::string_view kMarkColumn = "mark";

// The texts of the marks in a "mark" cell, one per line: none for an empty cell, one empty text
// for "".
std::vector<std::string> MarkTexts(std::string_view cell) {
  if (cell.empty()) return {};
  const std::string text = CsvCellText(cell);
  std::vector<std::string> texts;
  size_t from = 0;
  // Splits at each line break, the reverse of how ExportChartCsv joins the marks of one sample.
  // Empty texts are kept: a text ending in a line break yields an empty last mark.
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    texts.push_back(text.substr(from, end - from));
  texts.push_back(text.substr(from));
  return texts;
}

// Returns the position in kSeriesTable, which also indexes LoadedChart::series, or -1 when the
// column names no series. The match is exact, including case.
int SeriesOfColumn(std::string_view header) {
  for (int p = 0; p < kSeriesCount; ++p)
    if (header == kSeriesTable[p].title || header == kSeriesTable[p].name) return p;
  return -1;
}

// Returns nothing and sets `error` at the first fault, without the path, which ReadChartCsv puts
// in front. Along the way it lists unknown columns in `read.ignored`.
std::optional<LoadedChart> ReadChecked(const std::string& path, ChartCsvRead& read,
                                       const ProgressFn& progress, CaptionMessage& error) {
  const std::optional<uint64_t> size =
      ReadableFileSize(path, KALVEN6_CAPTION("Caption", "файл CSV"), error);
  if (!size) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = CannotOpenText();
    return std::nullopt;
  }
  std::string line;
  if (ReadRecord(in, line) == Record::None) {
    error = KALVEN6_CAPTION("Caption", "файл пуст");
    return std::nullopt;
  }
  // Spreadsheets save UTF-8 with a byte-order mark in front of the header.
  if (line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
  // The header's cells name columns in messages about later rows: they keep a line of their own.
  const std::string headerLine = std::move(line);
  // These views point into headerLine and are used until the last row, while `line` is overwritten
  // by every ReadRecord; splitting `line` itself would leave them dangling.
  const std::vector<std::string_view> header = SplitCells(headerLine);
  if (header.size() < 2 || Unquoted(header[0]) != "sample" || Unquoted(header[1]) != "time") {
    error = KALVEN6_CAPTION("Caption", "не CSV графика: первые столбцы не \"sample\" и \"time\"");
    return std::nullopt;
  }
  std::vector<int> columnSeries;  // series of each column from the third on (-1: ignored)
  std::array<bool, kSeriesCount> taken{};
  std::optional<size_t> dateTimeColumn;
  std::optional<size_t> markColumn;
  for (size_t c = 2; c < header.size(); ++c) {
    const std::string_view name = Unquoted(header[c]);
    const int p = SeriesOfColumn(name);
    if (name == kDateTimeColumn) dateTimeColumn = c;
    if (name == kMarkColumn) markColumn = c;
    if (name == kDateTimeColumn || name == kGapColumn || name == kMarkColumn) {
      columnSeries.push_back(-1);
      continue;
    }
    // A series can be named by its title or its name, so "S5-VCNL-LowPass" and "Series5" in one
    // header are the same series twice. Both would append to the same values, hence the refusal.
    if (p >= 0 && taken[p]) {
      error = {KALVEN6_CAPTION("Caption", "у серии \"%1\" два столбца"), {std::string(name)}};
      return std::nullopt;
    }
    if (p >= 0) taken[p] = true;
    if (p < 0) read.ignored.emplace_back(name);
    // Every column from the third on adds exactly one entry here, -1 included, so that column c is
    // found at columnSeries[c - 2].
    columnSeries.push_back(p);
  }
  LoadedChart loaded;
  loaded.seriesLoaded = int(std::count(taken.begin(), taken.end(), true));
  if (loaded.seriesLoaded == 0) {
    error = KALVEN6_CAPTION("Caption", "ни один столбец не называет серию графика");
    return std::nullopt;
  }

  // Set at a series' first empty cell. Values after that are refused, so a series has no holes and
  // the index of a value in `y` is its row.
  std::array<bool, kSeriesCount> ended{};
  std::vector<int32_t> labels;
  LabelKind labelKind = LabelKind::None;
  uint64_t row = 0;
  for (Record record; (record = ReadRecord(in, line)) != Record::None;) {
    // Blank lines are skipped without counting as rows, so the next sample index still has to
    // equal `row`.
    if (line.empty()) continue;
    // Rows are named with the header as 1, so sample 0 is reported as 2.
    const CaptionMessage where{KALVEN6_CAPTION("Caption", "строка %1: "),
                               {std::to_string(row + 2)}};
    if (record == Record::Unclosed) {
      error = where + KALVEN6_CAPTION("Caption", "кавычки ячейки не закрыты до конца файла");
      return std::nullopt;
    }
    const std::vector<std::string_view> cells = SplitCells(line);
    uint64_t sample = 0;
    if (cells.size() != header.size()) {
      error = where + CaptionMessage(KALVEN6_CAPTION("Caption", "ячеек %1 вместо %2"),
                                     {std::to_string(cells.size()), std::to_string(header.size())});
      return std::nullopt;
    }
    // The index has to run 0, 1, 2 and so on without a break, which catches rows that were
    // deleted, repeated or sorted differently.
    if (!ParseWhole(cells[0], sample) || sample != row) {
      error = where + CaptionMessage(KALVEN6_CAPTION("Caption", "номер отсчёта не %1"),
                                     {std::to_string(row)});
      return std::nullopt;
    }
    int32_t label = 0;
    if (!ParseLabel(cells[1], labelKind, label)) {
      error = where + CaptionMessage(KALVEN6_CAPTION("Caption", "\"%1\" — не метка"),
                                     {std::string(cells[1])});
      return std::nullopt;
    }
    // One entry per row, kNoLabel included, so that labels stay in step with rows until they are
    // cut to Series16's length at the end.
    labels.push_back(label);
    // The first row's date and time is the recording's start.
    if (row == 0 && dateTimeColumn) {
      const std::string_view text = Unquoted(cells[*dateTimeColumn]);
      if (!text.empty()) {
        const std::optional<LocalInstant> start = ParseLocalInstant(text);
        if (!start) {
          error = where + CaptionMessage(KALVEN6_CAPTION("Caption", "\"%1\" — не дата и время"),
                                         {std::string(text)});
          return std::nullopt;
        }
        if (const std::optional<CaptionMessage> fault = LocalInstantFault(*start)) {
          error = where +
                  CaptionMessage(KALVEN6_CAPTION("Caption", "дата и время \"%1\": "),
                                 {std::string(text)}) +
                  *fault;
          return std::nullopt;
        }
        loaded.segments.push_back({0, start});
      }
    }
    if (markColumn) {
      for (std::string& text : MarkTexts(cells[*markColumn])) {
        if (const std::optional<CaptionMessage> fault = MarkTextFault(text)) {
          error = where + CaptionMessage(KALVEN6_CAPTION("Caption", "текст отметки: ")) + *fault;
          return std::nullopt;
        }
        loaded.marks.push_back({int64_t(row), std::move(text)});
      }
    }
    for (size_t c = 2; c < cells.size(); ++c) {
      const int p = columnSeries[c - 2];
      if (p < 0) continue;
      LoadedSeries& s = loaded.series[p];
      if (cells[c].empty()) {
        ended[p] = true;
        continue;
      }
      double v = 0.0;
      // Reading as double accepts "inf" and "nan", which is why they need a check of their own
      // below; a number too large for a double already fails here.
      if (ended[p] || !ParseWhole(cells[c], v)) {
        error =
            where + CaptionMessage(ended[p] ? KALVEN6_CAPTION("Caption", "значение после конца %1")
                                            : KALVEN6_CAPTION("Caption", "не число в %1"),
                                   {std::string(Unquoted(header[c]))});
        return std::nullopt;
      }
      // A chart holds finite numbers only: a NaN or an infinity has no place on an axis or in
      // BDF+.
      if (!std::isfinite(v)) {
        error =
            where + CaptionMessage(KALVEN6_CAPTION("Caption", "\"%1\" в %2 — не конечное число"),
                                   {std::string(cells[c]), std::string(Unquoted(header[c]))});
        return std::nullopt;
      }
      s.y.push_back(v);
    }
    if (++row % kProgressRows == 0 && progress) progress(double(in.tellg()) / double(*size));
  }
  // getline stops the same way at the end of the file and at a read error; without this check a
  // half-read file would pass as a shorter recording.
  if (in.bad()) {
    error = {KALVEN6_CAPTION("Caption", "чтение не удалось: %1"), {std::strerror(errno)}};
    return std::nullopt;
  }
  // The "gap" column is not read, so `loaded.gaps` is empty here and the check concerns the start
  // time taken from "datetime".
  if (const std::optional<CaptionMessage> fault =
          RecordingTimeFault(loaded.gaps, loaded.segments, int64_t(row))) {
    error = *fault;
    return std::nullopt;
  }
  LoadedSeries& s16 = loaded.series[PosSeries16];
  if (labelKind != LabelKind::None && taken[PosSeries16]) {
    // Rows go on after Series16 has ended when another series is longer, so the surplus labels are
    // dropped: with 10 rows and 8 values of Series16, 8 labels remain. This never lengthens the
    // list, as a row adds at most one value.
    labels.resize(s16.y.size());
    s16.labelKind = labelKind;
    s16.labels = std::move(labels);
  }
  return loaded;
}

}  // namespace

ChartFileResult ExportChartCsv(const SeriesStore& store, const std::string& path,
                               const ProgressFn& progress) {
  ChartFileResult result;
  result.path = path;
  ReplacingFile out(path);
  if (!out.open()) {
    result.message = out.error();
    return result;
  }
  size_t rows = 0;
  // The longest series sets the number of rows; shorter ones leave their cells empty from their
  // end on.
  for (int p = 0; p < kSeriesCount; ++p) rows = std::max(rows, store.series(p).count());
  bool written = false;
  {
    CsvSeriesWriter writer(out.file());
    SampleValues values{};
    // `gap` and `mark` move forward together with the row index, so each list is walked once
    // rather than searched at every row. This relies on both being in ascending order of sample.
    const std::vector<ChartGap>& gaps = store.gaps();
    auto gap = gaps.begin();
    const std::vector<ChartMark>& marks = store.marks();
    auto mark = marks.begin();
    std::string markTexts;
    for (size_t i = 0; i < rows; ++i) {
      while (gap != gaps.end() && gap->sample < int64_t(i)) ++gap;
      const std::string_view gapText =
          gap != gaps.end() && gap->sample == int64_t(i) ? std::string_view(gap->text) : "";
      // Bit p says whether series p has a value in this row: series 0 and 2 alone give 5. `values`
      // is not cleared between rows, so an entry whose bit is unset may hold an earlier row's
      // value.
      uint32_t present = 0;
      for (int p = 0; p < kSeriesCount; ++p) {
        if (const std::optional<double> y = store.series(p).yAt(i)) {
          values[p] = *y;
          present |= uint32_t{1} << p;
        }
      }
      while (mark != marks.end() && mark->sample < int64_t(i)) ++mark;
      // Kept apart from the text because a mark may have an empty one: such a mark passes an empty
      // string, a row without marks passes nullopt, and MarkTexts reads the two back differently.
      bool marked = false;
      for (markTexts.clear(); mark != marks.end() && mark->sample == int64_t(i); ++mark) {
        if (marked) markTexts.push_back('\n');
        markTexts += mark->text;
        marked = true;
      }
      writer.AppendRow(values, present, store.clockText(int64_t(i)), store.timeAt(int64_t(i)),
                       gapText, marked ? std::optional<std::string_view>(markTexts) : std::nullopt);
      if (progress && i % kProgressRows == 0) progress(double(i) / double(rows));
    }
    // The result decides whether the file is committed. The writer goes out of scope right after,
    // before commit() acts on the file it wrote to.
    written = writer.Flush();
  }
  if (!written) {
    result.message = {KALVEN6_CAPTION("Caption", "Запись %1 не удалась: %2"),
                      {path, std::strerror(errno)}};
    return result;
  }
  if (!out.commit()) {
    result.message = out.error();
    return result;
  }
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: строк %2"),
                    {path, std::to_string(rows)}};
  return result;
}

// ReadChecked runs inside RefusingExceptions, with `error` shared by both, so either can supply
// the reason shown after the path.
ChartCsvRead ReadChartCsv(const std::string& path, const ProgressFn& progress) {
  ChartCsvRead read;
  CaptionMessage error;
  read.chart = RefusingExceptions([&] { return ReadChecked(path, read, progress, error); }, error);
  if (!read.chart) read.error = CaptionMessage::Plain(path + ": ") + error;
  return read;
}

ChartFileResult ImportChartCsv(Chart& chart, const std::string& path, const ProgressFn& progress) {
  ChartCsvRead read = ReadChartCsv(path, progress);
  ChartFileResult result;
  result.path = path;
  if (!read.chart) {
    result.message = read.error;
    return result;
  }
  result.seriesCount = read.chart->seriesLoaded;
  // The rows are counted before the import, since ImportIntoChart is given the loaded chart by
  // move.
  size_t rows = 0;
  for (const LoadedSeries& s : read.chart->series) rows = std::max(rows, s.y.size());
  ImportIntoChart(chart, std::move(*read.chart));
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Загружен %1: серий %2, строк %3"),
                    {path, std::to_string(result.seriesCount), std::to_string(rows)}};
  // Ignored columns do not make the import fail; they are only named at the end of the success
  // message.
  if (!read.ignored.empty()) {
    std::string names;
    for (const std::string& name : read.ignored) names += " \"" + name + "\"";
    result.message +=
        {KALVEN6_CAPTION("Caption", "; пропущены столбцы, не называющие серий:%1"), {names}};
  }
  return result;
}

}  // namespace kalven6
