// What the operator sets for reviewing a night, read by the overview and the night report: the
// thresholds of sustained inactivity and a name for each of the six positions the device can lie
// in ("+Z" -> "на спине"), since which axis points where depends on how the device is worn.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "signal/night_epochs.h"
#include "signal/night_scoring.h"

namespace kalven6 {

struct NightReviewSettings {
  InactivitySettings inactivity;
  std::array<std::string, kPositionCount> positionNames;  // by BodyPosition; empty: its code
  // The REM threshold the night is scored with; none: the automatic one (signal/night_scoring.h).
  std::optional<double> remThreshold;
  bool operator==(const NightReviewSettings&) const = default;
};

// The wearer's name of `position` when one is given, else its code ("+X"); "" for Unknown.
inline std::string PositionName(const NightReviewSettings& settings, BodyPosition position) {
  if (position == BodyPosition::Unknown) return {};
  const std::string& name = settings.positionNames[size_t(position)];
  return name.empty() ? PositionCode(position) : name;
}

// The position the wearer lies on the back in: the one named "на спине" or "supine" (spaces
// around the name and the case of ASCII letters aside); none when no name says so (the night's
// scoring then takes the position held longest in sleep). The first of two such names wins.
// Six names separated by commas, in BodyPosition order ("+X,-X,+Y,-Y,+Z,-Z", an empty one for
// the position's code), as the tools take them; none for another count.
std::optional<std::array<std::string, kPositionCount>> ParsePositionNames(const std::string& text);

std::optional<BodyPosition> SupinePosition(const std::array<std::string, kPositionCount>& names);

// How a night is scored with `remThreshold` (none: the automatic one) and the wearer's `names`.
inline ScoringOptions ScoringOptionsOf(const std::optional<double>& remThreshold,
                                       const std::array<std::string, kPositionCount>& names) {
  return {remThreshold, SupinePosition(names)};
}

}  // namespace kalven6
