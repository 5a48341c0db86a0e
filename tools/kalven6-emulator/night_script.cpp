/*
 * Converts sleep scripts between text and stage spans, draws a plausible night from a seed, and
 * answers which stage holds at a moment or over an epoch. Parsing and drawing both end in a
 * NightScript, whose spans lie end to end from time zero. Queries walk that list and sum the
 * lengths, so no start times are stored. Text writes the form that ParseNightScript reads.
 */
#include "night_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "number_text.h"
#include "random_source.h"

namespace kalven6::emulator {

namespace {

constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kLongestNightMs = 10'000'000'000;  // 1e7 s, the longest capture
constexpr std::array<Stage, 3> kStages = {Stage::Wake, Stage::Nrem, Stage::Rem};

std::optional<Stage> StageNamed(std::string_view name) {
  for (Stage stage : kStages)
    if (name == StageName(stage)) return stage;
  return std::nullopt;
}

}  // namespace

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::Wake:
      return "wake";
    case Stage::Nrem:
      return "nrem";
    case Stage::Rem:
      return "rem";
  }
  return "";
}

// Sums over the member, since the parameter has been moved from by then.
NightScript::NightScript(std::vector<StageSpan> spans) : spans_(std::move(spans)) {
  for (const StageSpan& span : spans_) lengthMs_ += span.lengthMs;
}

Stage NightScript::StageAt(int64_t ms) const {
  int64_t end = 0;
  for (const StageSpan& span : spans_) {
    end += span.lengthMs;
    // A boundary belongs to the later span: in wake:20,nrem:70 the wake ends at 1199999 ms and
    // 1200000 ms is nrem.
    if (ms < end) return span.stage;
  }
  return spans_.back().stage;
}

// Clips each span to the epoch and totals the time per stage, so a stage split over two spans
// counts once. The epoch must not be negative: no span would reach it and `order` would stay
// empty.
Stage NightScript::EpochStage(int64_t epoch) const {
  const int64_t first = epoch * kTruthEpochMs, last = first + kTruthEpochMs;
  std::array<int64_t, kStages.size()> covered{};
  std::vector<Stage> order;  // the stages in the order they appear in the epoch
  auto cover = [&](Stage stage, int64_t from, int64_t to) {
    from = std::max(from, first);
    to = std::min(to, last);
    if (to <= from) return;
    covered[size_t(stage)] += to - from;
    if (std::find(order.begin(), order.end(), stage) == order.end()) order.push_back(stage);
  };
  int64_t begin = 0;
  for (const StageSpan& span : spans_) {
    cover(span.stage, begin, begin + span.lengthMs);
    begin += span.lengthMs;
  }
  // Past the script's end the last stage fills the rest of the epoch; if the spans already reach
  // that far, the range is empty and adds nothing.
  cover(spans_.back().stage, begin, std::max(begin, last));
  Stage most = order.front();
  // Only a strictly larger share displaces an earlier stage: wake:0.25,nrem:0.25 gives each 15000
  // ms of epoch 0, and wake stays.
  for (Stage stage : order)
    if (covered[size_t(stage)] > covered[size_t(most)]) most = stage;
  return most;
}

std::string NightScript::Text() const {
  std::string text;
  for (const StageSpan& span : spans_) {
    if (!text.empty()) text += ',';
    char minutes[32];
    const auto end =
        std::to_chars(minutes, minutes + sizeof minutes, double(span.lengthMs) / double(kMinuteMs))
            .ptr;
    text += StageName(span.stage);
    text += ':';
    text.append(minutes, end);
  }
  return text;
}

ParsedNight ParseNightScript(std::string_view text) {
  ParsedNight result;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  if (text.empty()) return fail("is empty");
  std::vector<StageSpan> spans;
  int64_t lengthMs = 0;
  size_t at = 0;
  for (int part = 1;; ++part) {
    // The last item has no comma after it, so npos is cut to the text's end. A trailing comma
    // leaves an empty item, which fails for want of a colon.
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view item = text.substr(at, comma - at);
    const std::string where = "stage " + std::to_string(part) + " \"" + std::string(item) + "\"";
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos)
      return fail(where + " is not STAGE:MINUTES (like nrem:70)");
    const std::optional<Stage> stage = StageNamed(item.substr(0, colon));
    if (!stage) return fail(where + ": the stage is wake, nrem or rem");
    const std::optional<double> minutes = ParseNumber(item.substr(colon + 1));
    if (!minutes || *minutes <= 0.0)
      return fail(where + ": the minutes are a positive decimal number (20, 7.5)");
    const double ms = std::round(*minutes * double(kMinuteMs));
    // Compared as a double before the cast, so a huge number never reaches int64_t; subtracting
    // the length so far makes the limit apply to the whole night.
    if (ms > double(kLongestNightMs - lengthMs))
      return fail("lasts longer than 1e7 s (about 116 days)");
    if (ms < 1.0) return fail(where + " lasts less than a millisecond");
    spans.push_back({*stage, int64_t(ms)});
    lengthMs += int64_t(ms);
    if (comma == text.size()) break;
    at = comma + 1;
  }
  result.night.emplace(std::move(spans));
  return result;
}

NightScript TypicalNight(uint64_t seed) {
  RandomSource rng(seed, 4);
  std::vector<StageSpan> spans;
  // Whole tenths of a minute: a script that reads back as it was drawn.
  auto add = [&spans](Stage stage, double minutes) {
    // For example, 7.53 minutes rounds to 75 tenths, or 450000 ms.
    spans.push_back({stage, std::llround(minutes * 10.0) * (kMinuteMs / 10)});
  };
  const int cycles = rng.chance(0.5) ? 4 : 5;
  // Five cycles come shorter, so that the night stays within 6 to 8 hours.
  const double shortest = cycles == 4 ? 87.0 : 78.0;
  // Four cycles take 348 to 400 minutes and five 390 to 430; the wakes add 20 to 48.
  const double longest = cycles == 4 ? 100.0 : 86.0;
  // The awakenings follow REM episodes of different cycles, never the last (the final wake does).
  std::vector<int> afterCycle(size_t(cycles - 1));
  for (size_t i = 0; i < afterCycle.size(); ++i) afterCycle[i] = int(i);
  // Fisher-Yates shuffle, so that the entries kept below are distinct cycles. Four cycles give
  // three candidates, enough for the larger choice.
  for (size_t i = afterCycle.size(); i > 1; --i)
    std::swap(afterCycle[i - 1], afterCycle[rng.below(i)]);
  afterCycle.resize(rng.chance(0.5) ? 2 : 3);

  add(Stage::Wake, rng.uniform(15.0, 25.0));
  for (int cycle = 0; cycle < cycles; ++cycle) {
    // Over four cycles the middle values are 10, 16.7, 23.3 and 30 minutes. REM stays under about
    // 32, so even the shortest cycle of 78 leaves non-REM time.
    const double rem = 10.0 + 20.0 * cycle / (cycles - 1) + rng.uniform(-2.0, 2.0);
    add(Stage::Nrem, rng.uniform(shortest, longest) - rem);
    add(Stage::Rem, rem);
    if (std::find(afterCycle.begin(), afterCycle.end(), cycle) != afterCycle.end())
      add(Stage::Wake, rng.uniform(1.0, 5.0));
  }
  add(Stage::Wake, rng.uniform(3.0, 8.0));
  return NightScript(std::move(spans));
}

}  // namespace kalven6::emulator
