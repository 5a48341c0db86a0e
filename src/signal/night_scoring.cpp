/*
 * Finds the sleep period of a night from its block angles, gives each epoch a state and sums the
 * states into figures. ScoreNight runs the chain in a fixed order: the period comes first, the
 * automatic REM threshold is taken from epochs inside it, the states need both, and the episodes
 * and the supine position are read from the states. FiguresOf then works on that finished score
 * and must get the same night it was made from, because states are looked up by epoch index.
 */
#include "signal/night_scoring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kalven6 {

namespace {

constexpr int64_t kBlocksPerEpoch = kEpochSlots / kAngleBlockSlots;
constexpr int64_t kEpochMs = 30'000;
constexpr int64_t kBlocksPerMinute = 12;

// van Hees et al. 2018: a 5-minute centred median, the threshold 15 × its 10th percentile within
// [0.13°, 0.50°], still runs over 30 minutes, joined across less than 60 minutes.
constexpr int64_t kMedianBefore = 30;
constexpr int64_t kMedianAfter = 29;
constexpr int kThresholdPercentile = 10;
constexpr double kThresholdFactor = 15.0;
constexpr double kThresholdMinDeg = 0.13;
constexpr double kThresholdMaxDeg = 0.50;
constexpr int64_t kMinStillBlocks = 30 * kBlocksPerMinute;  // a candidate is longer
constexpr int64_t kJoinBlocks = 60 * kBlocksPerMinute;      // candidates closer join

// Reorders the values and needs at least one. For an even count, nth_element leaves nothing larger
// before the upper middle, so the largest value there is the lower middle: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double>& values) {
  const size_t n = values.size();
  const auto mid = values.begin() + std::ptrdiff_t(n / 2);
  std::nth_element(values.begin(), mid, values.end());
  if (n % 2 == 1) return *mid;
  const double upper = *mid;
  const double lower = *std::max_element(values.begin(), mid);
  return (lower + upper) / 2.0;
}

// m_k of every block (NaN where its window holds no defined angle).
std::vector<double> RollingMedians(const std::vector<double>& angles) {
  const int64_t n = int64_t(angles.size());
  std::vector<double> medians(angles.size(), std::numeric_limits<double>::quiet_NaN());
  std::vector<double> window;
  window.reserve(size_t(kMedianBefore + kMedianAfter + 1));
  for (int64_t k = 0; k < n; ++k) {
    window.clear();
    const int64_t end = std::min(n, k + kMedianAfter + 1);
    // The window is cut short at both ends of the recording, so block 0 uses blocks 0 to 29 only.
    // Undefined angles are left out and do not count as stillness.
    for (int64_t j = std::max<int64_t>(0, k - kMedianBefore); j < end; ++j)
      if (!std::isnan(angles[size_t(j)])) window.push_back(angles[size_t(j)]);
    if (!window.empty()) medians[size_t(k)] = Median(window);
  }
  return medians;
}

// Epochs whose first slot lies in blocks [first, end).
EpochRange EpochsOfBlocks(int64_t first, int64_t end, int64_t epochCount) {
  // Rounds up to the first epoch that starts at or after the block, with six blocks to an epoch:
  // blocks [7, 20) give epochs [2, 4), which start at blocks 12 and 18.
  const auto firstEpochAtOrAfter = [](int64_t block) {
    return (block + kBlocksPerEpoch - 1) / kBlocksPerEpoch;
  };
  const int64_t a = std::min(firstEpochAtOrAfter(first), epochCount);
  return {a, std::clamp(firstEpochAtOrAfter(end), a, epochCount)};
}

BodyPosition LongestInSleep(const NightEpochs& night, const NightScore& score) {
  std::array<int64_t, kPositionCount> epochs{};
  for (const Epoch& epoch : night.epochs()) {
    const EpochState state = score.states[size_t(epoch.index)];
    const BodyPosition p = epoch.position();
    if ((state == EpochState::Sleep || state == EpochState::Rem) && p != BodyPosition::Unknown)
      ++epochs[size_t(p)];
  }
  // max_element returns the first of equal counts, so a tie goes to the position declared earlier
  // in BodyPosition.
  const auto most = std::max_element(epochs.begin(), epochs.end());
  return *most > 0 ? BodyPosition(most - epochs.begin()) : BodyPosition::Unknown;
}

std::vector<EpochRange> RemEpisodes(const std::vector<EpochState>& states) {
  std::vector<EpochRange> episodes;
  for (int64_t e = 0; e < int64_t(states.size()); ++e) {
    if (states[size_t(e)] != EpochState::Rem) continue;
    // endEpoch is exclusive, so the difference is the number of epochs between: after an episode
    // [10, 12), REM in epoch 15 leaves a gap of 3. A joined episode includes its gap.
    if (!episodes.empty() && e - episodes.back().endEpoch <= kRemEpisodeJoinEpochs)
      episodes.back().endEpoch = e + 1;
    else
      episodes.push_back({e, e + 1});
  }
  return episodes;
}

}  // namespace

const char* EpochStateCode(EpochState state) {
  switch (state) {
    case EpochState::Wake:
      return "wake";
    case EpochState::Sleep:
      return "sleep";
    case EpochState::Rem:
      return "rem";
    case EpochState::None:
      break;
  }
  return "";
}

std::optional<std::pair<int64_t, int64_t>> FindSleepPeriod(const std::vector<double>& blockAngles) {
  const std::vector<double> medians = RollingMedians(blockAngles);
  std::vector<double> defined;
  for (double m : medians)
    if (!std::isnan(m)) defined.push_back(m);
  if (defined.empty()) return std::nullopt;
  std::sort(defined.begin(), defined.end());
  // A 10th percentile of 0.02° gives 0.30°; one of 0.005° gives 0.075°, which is raised to 0.13°.
  const double threshold =
      std::clamp(kThresholdFactor * NearestRankPercentile(defined, kThresholdPercentile),
                 kThresholdMinDeg, kThresholdMaxDeg);

  std::optional<std::pair<int64_t, int64_t>> joined, longest;
  // Keeps the longer candidate; the strict comparison lets the earlier one win at equal length.
  const auto close = [&] {
    if (joined && (!longest || joined->second - joined->first > longest->second - longest->first))
      longest = joined;
  };
  const int64_t n = int64_t(medians.size());
  for (int64_t k = 0; k < n;) {
    // Written as a negation so that NaN, which fails every comparison, counts as not still and
    // also ends a run.
    if (!(medians[size_t(k)] < threshold)) {
      ++k;
      continue;
    }
    int64_t end = k;
    while (end < n && medians[size_t(end)] < threshold) ++end;
    // Short runs are dropped before joining, so they cannot bridge a longer break. Runs [0, 400)
    // and [1000, 1400) are 600 blocks apart, under the 720 limit, and become [0, 1400), gap
    // included; a gap of exactly 720 stays open.
    if (end - k > kMinStillBlocks) {
      if (joined && k - joined->second < kJoinBlocks) {
        joined->second = end;
      } else {
        close();
        joined = std::pair{k, end};
      }
    }
    k = end;
  }
  // The last candidate has no successor to close it, so it is compared here.
  close();
  return longest;
}

std::optional<double> AutomaticRemThreshold(const NightEpochs& night,
                                            const std::optional<EpochRange>& period) {
  if (!period) return std::nullopt;
  std::vector<double> means;
  for (int64_t e = period->firstEpoch; e < period->endEpoch; ++e) {
    const Epoch& epoch = night.epochs()[size_t(e)];
    // Restless epochs and those without REM samples stay out, so the percentile describes only
    // epochs that could be scored as REM.
    if (epoch.inactive && epoch.remSamples > 0) means.push_back(epoch.remMean());
  }
  if (means.empty()) return std::nullopt;
  std::sort(means.begin(), means.end());
  return kAutoRemFactor * NearestRankPercentile(means, kAutoRemPercentile);
}

// The order of the tests matters: an epoch without samples is None even inside the period, and
// rest outside the period is still Wake. REM needs a mean strictly above the threshold; without a
// threshold or REM samples, a resting epoch is plain Sleep.
EpochState StateOf(const Epoch& epoch, bool inPeriod, const std::optional<double>& remThreshold) {
  if (epoch.samples == 0) return EpochState::None;
  if (!inPeriod || !epoch.inactive) return EpochState::Wake;
  const bool rem = remThreshold && epoch.remSamples > 0 && epoch.remMean() > *remThreshold;
  return rem ? EpochState::Rem : EpochState::Sleep;
}

NightScore ScoreNight(const NightEpochs& night, const ScoringOptions& options) {
  NightScore score;
  const std::vector<Epoch>& epochs = night.epochs();
  if (const auto blocks = FindSleepPeriod(night.blockAngles())) {
    score.periodFirstBlock = blocks->first;
    score.periodEndBlock = blocks->second;
    const EpochRange period = EpochsOfBlocks(blocks->first, blocks->second, int64_t(epochs.size()));
    // The block bounds above are kept even when no epoch starts within them; the period then stays
    // empty and no epoch is scored as sleep.
    if (period.epochs() > 0) score.period = period;
  }
  score.remThresholdAutomatic = !options.remThreshold;
  score.remThreshold =
      options.remThreshold ? options.remThreshold : AutomaticRemThreshold(night, score.period);
  score.states.reserve(epochs.size());
  for (const Epoch& epoch : epochs)
    score.states.push_back(
        StateOf(epoch, score.period && score.period->contains(epoch.index), score.remThreshold));
  score.remEpisodes = RemEpisodes(score.states);
  score.supine = options.supine ? *options.supine : LongestInSleep(night, score);
  return score;
}

NightFigures FiguresOf(const NightEpochs& night, const NightScore& score) {
  NightFigures f;
  if (!score.period) return f;
  const EpochRange period = *score.period;
  int64_t sleep = 0, rem = 0, wake = 0, awakenings = 0, supine = 0;
  std::optional<int64_t> firstRem;
  EpochState previous = EpochState::None;
  for (int64_t e = period.firstEpoch; e < period.endEpoch; ++e) {
    const EpochState state = score.states[size_t(e)];
    if (state == EpochState::Wake) {
      ++wake;
      // A run of wake epochs counts once. An epoch without samples ends the run, so wake, none,
      // wake makes two awakenings.
      if (previous != EpochState::Wake) ++awakenings;
    } else if (state == EpochState::Sleep || state == EpochState::Rem) {
      ++sleep;
      // Unknown equals Unknown, so without the second test epochs of no known position would count
      // as supine.
      if (night.epochs()[size_t(e)].position() == score.supine &&
          score.supine != BodyPosition::Unknown)
        ++supine;
      if (state == EpochState::Rem) {
        ++rem;
        if (!firstRem) firstRem = e;
      }
    }
    previous = state;
  }
  f.sleepOnsetMs = period.firstEpoch * kEpochMs;
  f.finalWakeMs = period.endEpoch * kEpochMs;
  f.sleepPeriodMs = period.epochs() * kEpochMs;
  f.totalSleepMs = sleep * kEpochMs;
  // Epochs without samples stay in the divisor: 80 asleep, 15 awake and 5 empty give 0.80. The
  // period holds at least one epoch, so this never divides by zero.
  f.sleepEfficiency = double(sleep) / double(period.epochs());
  f.wasoMs = wake * kEpochMs;
  f.awakenings = awakenings;
  f.sleepLatencyMs = f.sleepOnsetMs;
  if (firstRem) f.remLatencyMs = (*firstRem - period.firstEpoch) * kEpochMs;
  // Without a threshold no epoch can be REM, so these figures keep their defaults instead of
  // reporting a measured zero.
  if (score.remThreshold) {
    f.remMs = rem * kEpochMs;
    f.remEpisodes = int64_t(score.remEpisodes.size());
    if (sleep > 0) f.remShare = double(rem) / double(sleep);
  }
  if (sleep > 0) f.supineShare = double(supine) / double(sleep);
  return f;
}

}  // namespace kalven6
