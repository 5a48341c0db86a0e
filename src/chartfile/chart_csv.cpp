#include "chartfile/chart_csv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "base/readable_file.h"
#include "base/replacing_file.h"
#include "signal/csv_series_writer.h"

namespace kalven6 {

namespace {

constexpr size_t kProgressRows = 1 << 16;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t from = 0;
  while (true) {
    const size_t comma = line.find(',', from);
    cells.push_back(line.substr(from, comma - from));
    if (comma == std::string_view::npos) return cells;
    from = comma + 1;
  }
}

std::string_view Unquoted(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '"')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '"')) cell.remove_suffix(1);
  return cell;
}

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
  return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// The label of a row: a time of day, a whole number, or none.
bool ParseLabel(std::string_view text, LabelKind& kind, int32_t& label) {
  if (text.empty()) {
    label = ChartSeries::kNoLabel;
    return true;
  }
  LabelKind found = LabelKind::Number;
  if (const std::optional<int32_t> ms = ParseTimeOfDay(text)) {
    found = LabelKind::TimeOfDay;
    label = *ms;
  } else if (!ParseWhole(text, label) || label == ChartSeries::kNoLabel) {
    return false;
  }
  if (kind == LabelKind::None) kind = found;
  return kind == found;
}

// Columns the export writes besides the series: read apart ("datetime") or not read ("gap").
constexpr std::string_view kDateTimeColumn = "datetime";
constexpr std::string_view kGapColumn = "gap";

int SeriesOfColumn(std::string_view header) {
  for (int p = 0; p < kSeriesCount; ++p)
    if (header == kSeriesTable[p].title || header == kSeriesTable[p].name) return p;
  return -1;
}

std::optional<LoadedChart> ReadChecked(const std::string& path, ChartCsvRead& read,
                                       const ProgressFn& progress, std::string& error) {
  const std::optional<uint64_t> size = ReadableFileSize(path, "CSV file", error);
  if (!size) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = CannotOpenText();
    return std::nullopt;
  }
  std::string line;
  if (!std::getline(in, line)) {
    error = "the file is empty";
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Spreadsheets save UTF-8 with a byte-order mark in front of the header.
  if (line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
  // The header's cells name columns in messages about later rows: they keep a line of their own.
  const std::string headerLine = std::move(line);
  const std::vector<std::string_view> header = SplitCells(headerLine);
  if (header.size() < 2 || Unquoted(header[0]) != "sample" || Unquoted(header[1]) != "time") {
    error = "not a chart CSV: the first columns are not \"sample\" and \"time\"";
    return std::nullopt;
  }
  std::vector<int> columnSeries;  // series of each column from the third on (-1: ignored)
  std::array<bool, kSeriesCount> taken{};
  std::optional<size_t> dateTimeColumn;
  for (size_t c = 2; c < header.size(); ++c) {
    const std::string_view name = Unquoted(header[c]);
    const int p = SeriesOfColumn(name);
    if (name == kDateTimeColumn) dateTimeColumn = c;
    if (name == kDateTimeColumn || name == kGapColumn) {
      columnSeries.push_back(-1);
      continue;
    }
    if (p >= 0 && taken[p]) {
      error = "the series \"" + std::string(name) + "\" has two columns";
      return std::nullopt;
    }
    if (p >= 0) taken[p] = true;
    if (p < 0) read.ignored.emplace_back(name);
    columnSeries.push_back(p);
  }
  LoadedChart loaded;
  loaded.seriesLoaded = int(std::count(taken.begin(), taken.end(), true));
  if (loaded.seriesLoaded == 0) {
    error = "no column names a series of the chart";
    return std::nullopt;
  }

  std::array<bool, kSeriesCount> ended{};
  std::vector<int32_t> labels;
  LabelKind labelKind = LabelKind::None;
  uint64_t row = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string where = "row " + std::to_string(row + 2) + ": ";
    const std::vector<std::string_view> cells = SplitCells(line);
    uint64_t sample = 0;
    if (cells.size() != header.size()) {
      error = where + std::to_string(cells.size()) + " cells instead of " +
              std::to_string(header.size());
      return std::nullopt;
    }
    if (!ParseWhole(cells[0], sample) || sample != row) {
      error = where + "the sample index is not " + std::to_string(row);
      return std::nullopt;
    }
    int32_t label = 0;
    if (!ParseLabel(cells[1], labelKind, label)) {
      error = where + "\"" + std::string(cells[1]) + "\" is not a label";
      return std::nullopt;
    }
    labels.push_back(label);
    // The first row's date and time is the recording's start.
    if (row == 0 && dateTimeColumn) {
      const std::string_view text = Unquoted(cells[*dateTimeColumn]);
      if (!text.empty()) {
        const std::optional<LocalInstant> start = ParseLocalInstant(text);
        if (!start) {
          error = where + "\"" + std::string(text) + "\" is not a date and time";
          return std::nullopt;
        }
        loaded.segments.push_back({0, start});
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
      if (ended[p] || !ParseWhole(cells[c], v)) {
        error = where + (ended[p] ? "a value after the end of " : "not a number in ") +
                std::string(Unquoted(header[c]));
        return std::nullopt;
      }
      // A chart holds finite numbers only: a NaN or an infinity has no place on an axis or in
      // BDF+.
      if (!std::isfinite(v)) {
        error = where + "\"" + std::string(cells[c]) + "\" in " + std::string(Unquoted(header[c])) +
                " is not a finite number";
        return std::nullopt;
      }
      s.y.push_back(v);
    }
    if (++row % kProgressRows == 0 && progress) progress(double(in.tellg()) / double(*size));
  }
  if (in.bad()) {
    error = std::string("reading failed: ") + std::strerror(errno);
    return std::nullopt;
  }
  LoadedSeries& s16 = loaded.series[PosSeries16];
  if (labelKind != LabelKind::None && taken[PosSeries16]) {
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
  for (int p = 0; p < kSeriesCount; ++p) rows = std::max(rows, store.series(p).count());
  bool written = false;
  {
    CsvSeriesWriter writer(out.file());
    SampleValues values{};
    const std::vector<ChartGap>& gaps = store.gaps();
    auto gap = gaps.begin();
    for (size_t i = 0; i < rows; ++i) {
      while (gap != gaps.end() && gap->sample < int64_t(i)) ++gap;
      const std::string_view gapText =
          gap != gaps.end() && gap->sample == int64_t(i) ? std::string_view(gap->text) : "";
      uint32_t present = 0;
      for (int p = 0; p < kSeriesCount; ++p) {
        if (const std::optional<double> y = store.series(p).yAt(i)) {
          values[p] = *y;
          present |= uint32_t{1} << p;
        }
      }
      writer.AppendRow(values, present, store.series(PosSeries16).labelText(i),
                       store.timeAt(int64_t(i)), gapText);
      if (progress && i % kProgressRows == 0) progress(double(i) / double(rows));
    }
    written = writer.Flush();
  }
  if (!written) {
    result.message = "writing " + path + " failed: " + std::strerror(errno);
    return result;
  }
  if (!out.commit()) {
    result.message = out.error();
    return result;
  }
  result.ok = true;
  result.message = "Saved " + path + ": " + std::to_string(rows) + " rows";
  return result;
}

ChartCsvRead ReadChartCsv(const std::string& path, const ProgressFn& progress) {
  ChartCsvRead read;
  std::string error;
  read.chart = ReadChecked(path, read, progress, error);
  if (!read.chart) read.error = path + ": " + error;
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
  size_t rows = 0;
  for (const LoadedSeries& s : read.chart->series) rows = std::max(rows, s.y.size());
  ImportIntoChart(chart, std::move(*read.chart));
  result.ok = true;
  result.message = "Loaded " + path + ": " + std::to_string(result.seriesCount) + " series, " +
                   std::to_string(rows) + " rows";
  if (!read.ignored.empty()) {
    result.message += "; columns naming no series were ignored:";
    for (const std::string& name : read.ignored) result.message += " \"" + name + "\"";
  }
  return result;
}

}  // namespace kalven6
