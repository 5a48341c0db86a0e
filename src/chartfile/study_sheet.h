// What a study's picture shows (kalven6-nights' study.pdf): its nights side by side on one clock,
// each scored from its chart file, grouped by wearer and in date order, with the figures that make
// its trends. The wearer is the first capture group of a pattern over the night's name.
#pragma once

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/caption.h"
#include "base/local_instant.h"
#include "chartfile/night_summary.h"
#include "signal/night_epochs.h"
#include "signal/night_scoring.h"

namespace kalven6 {

struct StudySheetNight {
  std::string name;
  std::string wearer;                 // empty: none (no pattern, or it does not match)
  std::optional<LocalInstant> start;  // the recording's first sample; none when unknown
  NightEpochs epochs;
  NightScore score;
  NightFigures figures;
};

struct StudySheet {
  std::vector<StudySheetNight> nights;  // by wearer, then by start (unknown last), then by name
  std::vector<CaptionMessage> refused;  // the chart files that could not be read, in words
};

// A night to show: its name and its chart file.
struct StudySheetSource {
  std::string name;
  std::string chart;
};

// The wearer of the night `name`: the first capture group of `pattern` where it matches (searched
// anywhere in the name), else empty.
std::string WearerOf(const std::string& name, const std::optional<std::regex>& pattern);

// Reads and scores each night of `sources` with `options`.
StudySheet ReadStudySheet(const std::vector<StudySheetSource>& sources,
                          const NightSummaryOptions& options,
                          const std::optional<std::regex>& wearer);

}  // namespace kalven6
