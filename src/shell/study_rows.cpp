/*
 * Stores each finished night as a small four-line text file and gathers those files into
 * nights.csv. WriteStudyRow and ReadStudyRow must agree on the line order: signature, key, chart,
 * row. CollectStudyRows reads the folder afresh on each call, so the table follows whatever row
 * files are there.
 */
#include "shell/study_rows.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/replacing_file.h"
#include "chartfile/night_summary.h"

namespace kalven6 {

namespace {

namespace fs = std::filesystem;

// A file with another first line is not read as a row: its night is done again, and gathering
// stops at it.
constexpr char kRowSignature[] = "kalven6-nights row 1";
constexpr char kRowExtension[] = ".night";

}  // namespace

std::string StudyRowsHeader() {
  std::string header;
  AppendNightSummaryHeader(header);
  header.pop_back();
  return header + ",source,source_bytes,source_crc32,station,writer";
}

std::string StudyRowPath(const std::string& dir, const std::string& name) {
  // The extension is appended, not replaced, so a name with a dot survives: "a.b" gives
  // "a.b.night", whose stem is "a.b" again.
  return (fs::path(dir) / (name + kRowExtension)).string();
}

std::optional<CaptionMessage> WriteStudyRow(const std::string& path, const StudyRow& row) {
  return WriteFileReplacing(
      path, std::string(kRowSignature) + "\n" + row.key + "\n" + row.chart + "\n" + row.row + "\n");
}

std::optional<StudyRow> ReadStudyRow(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string signature;
  StudyRow row;
  if (!std::getline(in, signature) || signature != kRowSignature || !std::getline(in, row.key) ||
      !std::getline(in, row.chart) || !std::getline(in, row.row))
    return std::nullopt;
  return row;
}

std::vector<std::pair<std::string, StudyRow>> StudyRows(const std::string& dir) {
  std::vector<std::pair<std::string, StudyRow>> rows;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().extension() != kRowExtension) continue;
    std::optional<StudyRow> row = ReadStudyRow(entry.path().string());
    // An unreadable row file is kept as an empty row, so that CollectStudyRows can name it instead
    // of leaving the night out.
    rows.emplace_back(entry.path().string(), row ? std::move(*row) : StudyRow{});
  }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

StudyRowsResult CollectStudyRows(const std::string& dir) {
  StudyRowsResult collected;
  ChartFileResult& result = collected.file;
  result.path = (fs::path(dir) / kStudyRowsName).string();
  std::string text = StudyRowsHeader() + "\n";
  const std::vector<std::pair<std::string, StudyRow>> rows = StudyRows(dir);
  for (const auto& [path, row] : rows) {
    // Stops before nights.csv is touched, so the earlier table stays as it was.
    if (row.row.empty()) {
      result.message = CaptionMessage::Plain(path + ": not a row file of kalven6-nights");
      return collected;
    }
    text += row.row + "\n";
    // A relative chart path is joined to `dir` as it is now, which lets the study's folder move.
    const fs::path chart(row.chart);
    collected.nights.push_back({fs::path(path).stem().string(),
                                (chart.is_absolute() ? chart : fs::path(dir) / chart).string()});
  }
  // Rows as they were leave the file as it was, its time of writing too.
  std::ifstream before(result.path, std::ios::binary);
  // A missing nights.csv reads as empty and cannot equal `text`, which has at least the header
  // line.
  const std::string was{std::istreambuf_iterator<char>(before), {}};
  if (was == text) {
    result.ok = true;
    result.message = {KALVEN6_CAPTION("Caption", "%1 не изменился: ночей: %2"),
                      {result.path, std::to_string(rows.size())}};
    return collected;
  }
  if (const std::optional<CaptionMessage> error = WriteFileReplacing(result.path, text)) {
    result.message = *error;
    return collected;
  }
  // Set only after the file is replaced; the unchanged case above succeeds with it still false.
  collected.written = true;
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: ночей: %2"),
                    {result.path, std::to_string(rows.size())}};
  return collected;
}

}  // namespace kalven6
