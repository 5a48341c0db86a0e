/*
 * Imports each source into a chart of its own, cuts the chart into epochs, scores them and derives
 * the figures from epochs and score together. A file that fails to import leaves its message in
 * the refused list and no night, and the loop goes on with the next source. The nights are sorted
 * once, after the last source is read.
 */
#include "chartfile/study_sheet.h"

#include <algorithm>
#include <tuple>

#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_file.h"

namespace kalven6 {

std::string WearerOf(const std::string& name, const std::optional<std::regex>& pattern) {
  std::smatch match;
  // A pattern without a capture group matches with size 1, so it names no wearer.
  if (!pattern || !std::regex_search(name, match, *pattern) || match.size() < 2) return {};
  return match[1].str();
}

StudySheet ReadStudySheet(const std::vector<StudySheetSource>& sources,
                          const NightSummaryOptions& options,
                          const std::optional<std::regex>& wearer) {
  StudySheet sheet;
  const ScoringOptions scoring = ScoringOptionsOf(options.remThreshold, options.positionNames);
  for (const StudySheetSource& source : sources) {
    SampleCount count;
    Chart chart(count);
    const ChartFileResult loaded = ImportChartFile(chart, ChartFilePath(source.chart));
    if (!loaded.ok) {
      sheet.refused.push_back(loaded.message);
      continue;
    }
    StudySheetNight night;
    night.name = source.name;
    night.wearer = WearerOf(source.name, wearer);
    if (EpochSampleRange(chart.store()) > 0) night.start = chart.store().timeAt(0);
    night.epochs = EpochsOf(chart.store(), options.rest);
    night.score = ScoreNight(night.epochs, scoring);
    night.figures = FiguresOf(night.epochs, night.score);
    sheet.nights.push_back(std::move(night));
  }
  // A known start makes the second field false, which sorts before true, so undated nights end
  // their wearer's group, ordered by name. Nights without a wearer come first of all.
  const auto order = [](const StudySheetNight& n) {
    return std::make_tuple(n.wearer, !n.start, n.start ? n.start->utcMs : 0, n.name);
  };
  std::stable_sort(
      sheet.nights.begin(), sheet.nights.end(),
      [&](const StudySheetNight& a, const StudySheetNight& b) { return order(a) < order(b); });
  return sheet;
}

}  // namespace kalven6
