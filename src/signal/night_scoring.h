// The night scored from its epoch table: the sleep period, a state per 30-second epoch and the
// night's figures. One definition, read by the overview, the report, the tools and the live window.
//
// The sleep period follows van Hees et al. 2018 ("HDCZA", Sci Rep 8:12975) on the 5-second blocks
// of NightEpochs: a_k is the angle between block k's and block k-1's mean low-passed acceleration
// (undefined when either block holds fewer than half its samples); m_k the median of the defined
// a_j, j = k-30 .. k+29; T = 15 × the 10th percentile of the defined m_k, clamped to
// [0.13°, 0.50°]; blocks with m_k < T are still; runs of still blocks longer than 30 minutes are
// candidates; candidates less than 60 minutes apart join with what lies between; the longest
// joined run is the sleep period. An epoch belongs to it when its first slot does.
//
// States: none for an epoch without samples; wake outside the sleep period; inside it rem when the
// epoch is inactive and its REM mean is above the REM threshold, sleep when inactive otherwise,
// wake when not inactive.
//
// Every figure that needs what a night may lack (a sleep period, a REM epoch) is empty then, never
// zero.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "signal/night_epochs.h"

namespace kalven6 {

// The live window scores the growing night at most this often, never in the sample path.
inline constexpr int64_t kLiveScoringIntervalMs = 60'000;

// Runs of REM epochs at most this many epochs apart form one REM episode.
inline constexpr int64_t kRemEpisodeJoinEpochs = 10;

enum class EpochState : int8_t { None, Wake, Sleep, Rem };

// "", "wake", "sleep", "rem": the epoch CSV's `state` cells.
const char* EpochStateCode(EpochState state);

// Epochs [firstEpoch, endEpoch).
struct EpochRange {
  int64_t firstEpoch = 0;
  int64_t endEpoch = 0;
  int64_t epochs() const { return endEpoch - firstEpoch; }
  bool contains(int64_t epoch) const { return epoch >= firstEpoch && epoch < endEpoch; }
  bool operator==(const EpochRange&) const = default;
};

struct ScoringOptions {
  // An inactive epoch of the sleep period whose REM mean is above it is REM; none: the automatic
  // threshold (AutomaticRemThreshold).
  std::optional<double> remThreshold;
  // The position the wearer lies on the back in; none: the position held longest in sleep.
  std::optional<BodyPosition> supine;
};

struct NightScore {
  // 5-s blocks [first, end) of the sleep period; none: "no sleep period found".
  std::optional<int64_t> periodFirstBlock, periodEndBlock;
  // The epochs whose first slot lies in the sleep period (none without one).
  std::optional<EpochRange> period;
  std::vector<EpochState> states;  // one per epoch of the table
  std::vector<EpochRange> remEpisodes;
  // The threshold the states were found with; none when automatic and the night gives none.
  std::optional<double> remThreshold;
  bool remThresholdAutomatic = false;
  BodyPosition supine = BodyPosition::Unknown;  // the position counted as supine
};

// The night's figures. Times are counted from the recording's first slot in milliseconds (a slot
// is 62.5 ms, gaps counted); epochs count 30 s each.
struct NightFigures {
  std::optional<int64_t> sleepOnsetMs;    // the start of the sleep period's first epoch
  std::optional<int64_t> finalWakeMs;     // the end of its last epoch
  std::optional<int64_t> sleepPeriodMs;   // its epochs
  std::optional<int64_t> totalSleepMs;    // its sleep and rem epochs
  std::optional<double> sleepEfficiency;  // total sleep ÷ sleep period (0-1)
  std::optional<int64_t> wasoMs;          // its wake epochs
  std::optional<int64_t> awakenings;      // runs of wake epochs inside it
  std::optional<int64_t> sleepLatencyMs;  // recording start -> sleep onset
  std::optional<int64_t> remLatencyMs;    // sleep onset -> the first rem epoch
  std::optional<int64_t> remMs;           // rem epochs
  std::optional<double> remShare;         // rem ÷ total sleep (0-1)
  std::optional<int64_t> remEpisodes;
  std::optional<double> supineShare;  // sleep and rem epochs lying supine ÷ total sleep (0-1)
};

// The sleep period in 5-s blocks [first, end) from the blocks' angle changes (NaN: undefined), or
// none.
std::optional<std::pair<int64_t, int64_t>> FindSleepPeriod(const std::vector<double>& blockAngles);

// The automatic REM threshold of a night: see the README for the rule and its agreement with the
// emulator's scripted nights. None when the sleep period holds no inactive epoch with REM samples.
std::optional<double> AutomaticRemThreshold(const NightEpochs& night,
                                            const std::optional<EpochRange>& period);

NightScore ScoreNight(const NightEpochs& night, const ScoringOptions& options = {});
NightFigures FiguresOf(const NightEpochs& night, const NightScore& score);

}  // namespace kalven6
