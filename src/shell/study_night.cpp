/*
 * Takes one night from its source files to its row file. DoStudyNight first lets
 * StudyNightUnchanged compare the stored row with a fresh sum of the sources; if they differ, it
 * fills a chart by replaying the captures or loading the chart file, scores it, and writes the
 * outputs from that one chart. The row file comes last and carries the key by which the next run
 * recognises the night. Each failure goes through Failed, which removes the row, so a failed night
 * is tried again.
 */
#include "shell/study_night.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/crc32.h"
#include "base/csv_text.h"
#include "base/hex.h"
#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_file.h"
#include "chartfile/epoch_csv.h"
#include "shell/study_rows.h"
#include "signal/capture_list.h"
#include "signal/capture_replay.h"

namespace kalven6 {

namespace {

namespace fs = std::filesystem;

std::string OutputPath(const std::string& dir, const std::string& name, const char* suffix) {
  return (fs::path(dir) / (name + suffix)).string();
}

// Goes from the high byte down and keeps leading zeros, so the text is eight digits wide: 0x1F
// gives six zeros before its two digits.
std::string CrcText(uint32_t crc) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) AppendHex2(text, uint8_t(crc >> shift));
  return text;
}

// What the night's outputs are made from, as its row file keeps it.
std::string RowKey(const SourceSum& sum, const StudyOptions& options) {
  // An unset threshold leaves nothing after "rem-threshold=", which keeps it distinct from a
  // threshold of 0. The report option is not part of the key: Outputs lists the PDF when it is
  // asked for, so a missing report alone gets the night done again.
  const NightSummaryOptions& o = options.summary;
  std::string key =
      "bytes=" + std::to_string(sum.bytes) + " crc32=" + CrcText(sum.crc32) + " rem-threshold=";
  if (o.remThreshold) AppendCsvNumber(key, *o.remThreshold);
  key += " rest-degrees=";
  AppendCsvNumber(key, o.rest.maxAngleChangeDeg);
  key += " rest-seconds=" + std::to_string(o.rest.minDurationS) + " positions=";
  for (const std::string& name : o.positionNames) {
    AppendCsvText(key, name);
    key.push_back(';');
  }
  return key;
}

std::vector<std::string> Outputs(const StudyNight& night, const std::string& dir,
                                 const StudyOptions& options) {
  std::vector<std::string> outputs = {OutputPath(dir, night.name, "-epochs.csv")};
  // The chart file is an output only for a capture night; for a chart night it is the source and
  // is never written here.
  if (night.chart.empty()) outputs.push_back(OutputPath(dir, night.name, ".tee"));
  if (options.report) outputs.push_back(OutputPath(dir, night.name, "-report.pdf"));
  return outputs;
}

// The night's captures replayed into `chart` (empty, counting with `count`), saved as the chart
// file at `tee`.
std::optional<CaptionMessage> ReplayNight(const StudyNight& night, Chart& chart, SampleCount& count,
                                          const std::string& tee) {
  std::vector<CaptureInput> captures;
  if (std::optional<CaptionMessage> refused = OpenCaptureList(night.captures, {}, captures))
    return refused;
  // The start and zone are read here because the list is moved into the replay below.
  chart.store().BeginSegment(captures.front().start, captures.front().zone);
  CaptureReplay replay(chart.store(), [](const std::string&) {});
  if (std::optional<CaptionMessage> error = replay.Run(std::move(captures))) return error;
  // The replay counts samples in a counter of its own, so the total is copied to the chart's
  // counter before the view's snapshot is taken for the file.
  count.GlobalDataLen = replay.sampleCount().GlobalDataLen;
  const ChartFileResult written = ExportChartFile(chart.store(), chart.view().snapshot(), tee);
  if (!written.ok) return written.message;
  return std::nullopt;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "|") + part;
  return text;
}

StudyNightResult Failed(const StudyNight& night, const std::string& dir, CaptionMessage why) {
  std::error_code ignored;
  // The error is ignored because a night that never succeeded has no row to remove.
  fs::remove(StudyRowPath(dir, night.name), ignored);
  return {StudyOutcome::Failed, std::move(why)};
}

}  // namespace

SourceSum SumSources(const StudyNight& night) {
  SourceSum sum;
  std::vector<uint8_t> buffer(1 << 20);
  for (const std::string& path : night.sources()) {
    std::ifstream in(path, std::ios::binary);
    while (in) {
      in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
      const size_t got = size_t(in.gcount());
      // The running CRC is passed back in, so several files sum as if they were one after another.
      // The last read of a file usually comes up short and fails the stream, yet its bytes still
      // count through gcount.
      sum.crc32 = Crc32({buffer.data(), got}, sum.crc32);
      sum.bytes += got;
    }
    // Reaching the end is the one good way out of the loop. A file that did not open never enters
    // it and has no eof set, so it is reported here too; an empty file passes and adds nothing.
    if (!in.eof()) {
      sum.error = CaptionMessage::Plain(path + ": cannot be read");
      return sum;
    }
  }
  return sum;
}

bool StudyNightUnchanged(const StudyNight& night, const std::string& dir,
                         const StudyOptions& options) {
  // A refused night is never unchanged, even if an older row matches. The cheap checks come first:
  // the sources are read in full only once the row and the outputs are found.
  if (options.force || night.refused) return false;
  const std::optional<StudyRow> row = ReadStudyRow(StudyRowPath(dir, night.name));
  if (!row) return false;
  std::error_code error;
  for (const std::string& output : Outputs(night, dir, options))
    if (!fs::exists(output, error)) return false;
  const SourceSum sum = SumSources(night);
  return !sum.error && row->key == RowKey(sum, options);
}

StudyNightResult DoStudyNight(const StudyNight& night, const std::string& dir,
                              const StudyOptions& options, const StudyReportWriter& report) {
  if (night.refused) return Failed(night, dir, *night.refused);
  if (StudyNightUnchanged(night, dir, options)) return {StudyOutcome::Unchanged, std::nullopt};
  // Summed before the sources are replayed or loaded: if one changes after this, the key holds the
  // old sum and the next run does the night again.
  const SourceSum sum = SumSources(night);
  if (sum.error) return Failed(night, dir, *sum.error);
  std::string chartPath = night.chart;
  std::string file = night.chart;
  SampleCount count;
  Chart chart(count);
  if (chartPath.empty()) {
    chartPath = OutputPath(dir, night.name, ".tee");
    file = night.name + ".tee";  // beside nights.csv
    // The chart as replayed is the chart file's, point for point: it is not read back.
    if (std::optional<CaptionMessage> error = ReplayNight(night, chart, count, chartPath))
      return Failed(night, dir, *error);
  } else {
    // A chart night's file is only read; the epochs, report and row still go into `dir`.
    const ChartFileResult loaded = ImportChartFile(chart, ChartFilePath(chartPath));
    if (!loaded.ok) return Failed(night, dir, loaded.message);
  }
  // Computed once and shared by the epochs file and the row, so their figures agree.
  const NightEpochs epochs = EpochsOf(chart.store(), options.summary.rest);
  const NightScore score = ScoreNight(
      epochs, ScoringOptionsOf(options.summary.remThreshold, options.summary.positionNames));
  const ChartFileResult csv =
      ExportEpochCsv(chart.store(), epochs, score, OutputPath(dir, night.name, "-epochs.csv"),
                     options.summary.positionNames);
  if (!csv.ok) return Failed(night, dir, csv.message);
  // `report` is called only here, so a caller that asks for no reports may pass an empty function.
  if (options.report) {
    const ChartFileResult pdf =
        report(chart.store(), chartPath, OutputPath(dir, night.name, "-report.pdf"));
    if (!pdf.ok) return Failed(night, dir, pdf.message);
  }
  // The study's own chart files are named from its folder, so the folder can move.
  StudyRow row{
      RowKey(sum, options), night.chart.empty() ? file : fs::absolute(night.chart).string(), {}};
  AppendNightSummaryRow(row.row, file, chart.store(), epochs, score);
  // Drops the character that ends the summary row, since the study's columns follow on the same
  // line. Their order must match StudyRowsHeader: source, bytes, CRC, station, writer.
  row.row.pop_back();
  row.row.push_back(',');
  AppendCsvText(row.row, Joined(night.sources()));
  row.row += ',' + std::to_string(sum.bytes) + ',' + CrcText(sum.crc32) + ',';
  AppendCsvText(row.row, night.station);
  row.row.push_back(',');
  AppendCsvText(row.row, night.writer);
  // Last on purpose: a matching row tells StudyNightUnchanged that the outputs were finished.
  if (std::optional<CaptionMessage> error = WriteStudyRow(StudyRowPath(dir, night.name), row))
    return Failed(night, dir, *error);
  return {StudyOutcome::Done, std::nullopt};
}

}  // namespace kalven6
