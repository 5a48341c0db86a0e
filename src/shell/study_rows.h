// A study's rows (kalven6-nights). Each night done leaves a row file in the study's folder,
// "<name>.night", written whole: what its outputs were made from (the source's size and CRC-32 and
// the options, so an unchanged night is not done again), the chart file its figures come from,
// and its row of nights.csv. nights.csv gathers the row files of the folder, by name:
//   the columns of a night summary (chartfile/night_summary.h: file ... supine_pct), then
//   source         the night's source files as named, separated by "|"
//   source_bytes   their size together
//   source_crc32   the CRC-32 of their bytes one after another, 8 hex digits
//   station        a capture night: the module port its header names; empty for a chart file
//   writer         a capture night: the program its header names; empty for a chart file
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartfile/chart_file_result.h"
#include "chartfile/study_sheet.h"

namespace kalven6 {

inline constexpr char kStudyRowsName[] = "nights.csv";

struct StudyRow {
  std::string key;    // the source and the options it was done with
  std::string chart;  // the chart file its figures come from (relative: to the study's folder)
  std::string row;    // its line of nights.csv, without the newline
};

// The header line of nights.csv, without the newline.
std::string StudyRowsHeader();

// "<dir>/<name>.night".
std::string StudyRowPath(const std::string& dir, const std::string& name);

// Writes `row` to `path` as every output is written; the error in words.
std::optional<CaptionMessage> WriteStudyRow(const std::string& path, const StudyRow& row);
// The row file at `path`; none when it is missing or not a row file.
std::optional<StudyRow> ReadStudyRow(const std::string& path);

// The row files of `dir`, sorted by name, with their paths.
std::vector<std::pair<std::string, StudyRow>> StudyRows(const std::string& dir);

struct StudyRowsResult {
  ChartFileResult file;                  // nights.csv
  bool written = false;                  // false: it held these rows already
  std::vector<StudySheetSource> nights;  // each row's night and chart file, in the rows' order
};

// Writes `dir`/nights.csv from the row files of `dir` (not when it holds them already). A file
// there named like a row file that is not one fails the whole, naming it.
StudyRowsResult CollectStudyRows(const std::string& dir);

}  // namespace kalven6
