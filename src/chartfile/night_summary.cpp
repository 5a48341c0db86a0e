/*
 * Builds the whole summary as one CSV string and writes it to disk once, after the last chart file
 * has been loaded, so an early return on a failed load never reaches the output file. Each chart
 * file passes through its own temporary chart, then epochs, then scoring, then one text row. The
 * header and the row are separate functions that agree only by order: a column added to one needs
 * the same place in the other.
 */
#include "chartfile/night_summary.h"

#include "base/csv_text.h"
#include "base/hex.h"
#include "base/replacing_file.h"
#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_file.h"

namespace kalven6 {

namespace {

// The comma is written even without a value, which keeps later columns in place. The file name,
// being first, is written without one.
void AppendTime(std::string& out, const std::optional<LocalInstant>& at) {
  out.push_back(',');
  if (at) out += FormatLocalInstant(*at);
}

// 90,000 ms is written as 1.5. A present zero is written as a number; only an absent value leaves
// the cell empty.
void AppendMinutes(std::string& out, const std::optional<int64_t>& ms) {
  out.push_back(',');
  if (ms) AppendCsvNumber(out, double(*ms) / 60'000.0);
}

void AppendShare(std::string& out, const std::optional<double>& share, double scale) {
  out.push_back(',');
  if (share) AppendCsvNumber(out, *share * scale);
}

void AppendCount(std::string& out, const std::optional<int64_t>& n) {
  out.push_back(',');
  if (n) AppendDecimal(out, uint64_t(*n));
}

}  // namespace

void AppendNightSummaryHeader(std::string& out) {
  out +=
      "file,start,end,sleep_onset,final_wake,sleep_period_min,total_sleep_min,sleep_efficiency,"
      "waso_min,awakenings,sleep_latency_min,rem_latency_min,rem_min,rem_pct,rem_episodes,"
      "supine_pct\n";
}

void AppendNightSummaryRow(std::string& out, std::string_view file, const SeriesStore& store,
                           const NightEpochs& epochs, const NightScore& score) {
  const NightFigures f = FiguresOf(epochs, score);
  AppendCsvText(out, file);
  // With no samples, samples - 1 would be index -1, so both time cells stay empty.
  const int64_t samples = EpochSampleRange(store);
  AppendTime(out, samples > 0 ? store.timeAt(0) : std::nullopt);
  AppendTime(out, samples > 0 ? store.timeAt(samples - 1) : std::nullopt);
  AppendTime(out, f.sleepOnsetMs ? NightTimeAt(store, epochs, *f.sleepOnsetMs) : std::nullopt);
  AppendTime(out, f.finalWakeMs ? NightTimeAt(store, epochs, *f.finalWakeMs) : std::nullopt);
  AppendMinutes(out, f.sleepPeriodMs);
  AppendMinutes(out, f.totalSleepMs);
  AppendShare(out, f.sleepEfficiency, 1.0);
  AppendMinutes(out, f.wasoMs);
  AppendCount(out, f.awakenings);
  AppendMinutes(out, f.sleepLatencyMs);
  AppendMinutes(out, f.remLatencyMs);
  AppendMinutes(out, f.remMs);
  // The scale turns a fraction into a percentage: 0.25 becomes 25. Efficiency above keeps scale
  // 1.0 and stays a fraction.
  AppendShare(out, f.remShare, 100.0);
  AppendCount(out, f.remEpisodes);
  AppendShare(out, f.supineShare, 100.0);
  out.push_back('\n');
}

ChartFileResult ExportNightSummary(const std::vector<std::string>& files,
                                   const NightSummaryOptions& options, const std::string& path) {
  ChartFileResult result;
  result.path = path;
  std::string text;
  AppendNightSummaryHeader(text);
  const ScoringOptions scoring = ScoringOptionsOf(options.remThreshold, options.positionNames);
  for (const std::string& file : files) {
    SampleCount count;
    // A fresh chart per file keeps one night's samples out of the next.
    Chart chart(count);
    const ChartFileResult loaded = ImportChartFile(chart, ChartFilePath(file));
    if (!loaded.ok) {
      result.message = loaded.message;
      return result;
    }
    const NightEpochs epochs = EpochsOf(chart.store(), options.rest);
    AppendNightSummaryRow(text, file, chart.store(), epochs, ScoreNight(epochs, scoring));
  }
  // A returned string is the error; no value means the write succeeded. An empty file list still
  // gets here and writes the header alone.
  if (const std::optional<std::string> error = WriteFileReplacing(path, text)) {
    result.message = CaptionMessage::Plain(*error);
    return result;
  }
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: ночей: %2"),
                    {path, std::to_string(files.size())}};
  return result;
}

}  // namespace kalven6
