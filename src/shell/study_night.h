// One night of a study (kalven6-nights), done on its own: a capture night is replayed into the
// station's chart file "<dir>/<name>.tee" (as kalven6-replay --tee makes it, starting at the
// capture's start); then from that chart (or the chart file that is the source)
// its epochs "<dir>/<name>-epochs.csv", when asked its report "<dir>/<name>-report.pdf", and last
// its row file (shell/study_rows.h). Every output is written as the station writes every output.
// A night whose source (size and CRC-32) and options are those of its row file, and whose outputs
// are all there, is unchanged and not done again unless forced.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/caption.h"
#include "chart/series_store.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/night_summary.h"
#include "shell/study_nights.h"

namespace kalven6 {

struct StudyOptions {
  NightSummaryOptions summary;  // the night's scoring and positions
  bool report = false;          // write each night's report too
  bool force = false;           // do a night even when it is unchanged
};

// Writes the night report of `store` (its chart file `source`) to `path`; the tool's painter.
using StudyReportWriter = std::function<ChartFileResult(
    const SeriesStore& store, const std::string& source, const std::string& path)>;

enum class StudyOutcome { Done, Unchanged, Failed };

struct StudyNightResult {
  StudyOutcome outcome = StudyOutcome::Failed;
  std::optional<CaptionMessage> failure;  // why it failed, naming the file
};

// The night's sources' size together and the CRC-32 of their bytes; the error when one cannot be
// read.
struct SourceSum {
  uint64_t bytes = 0;
  uint32_t crc32 = 0;
  std::optional<CaptionMessage> error;
};
SourceSum SumSources(const StudyNight& night);

// Whether `night` need not be done again into `dir` with `options`.
bool StudyNightUnchanged(const StudyNight& night, const std::string& dir,
                         const StudyOptions& options);

// Does `night` into `dir`. On a failure its row file goes, so the study's rows never hold a
// night its source no longer gives.
StudyNightResult DoStudyNight(const StudyNight& night, const std::string& dir,
                              const StudyOptions& options, const StudyReportWriter& report);

}  // namespace kalven6
