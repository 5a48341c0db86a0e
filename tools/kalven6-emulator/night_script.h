// A scripted night: the wearer's stages of sleep and how long each lasts, read from a script like
// "wake:20,nrem:70,rem:10,nrem:80" (stage:minutes, stages wake, nrem and rem, minutes a positive
// decimal number) or drawn from a seed as a typical night. Times are counted in milliseconds from
// the night's first sample; after the last stage the last stage goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalven6::emulator {

enum class Stage : uint8_t { Wake, Nrem, Rem };

// "wake", "nrem", "rem".
const char* StageName(Stage stage);

struct StageSpan {
  Stage stage = Stage::Wake;
  int64_t lengthMs = 0;  // > 0
  bool operator==(const StageSpan&) const = default;
};

// 30 s: the epoch of the night's truth, as the station's epochs.
inline constexpr int64_t kTruthEpochMs = 30'000;

class NightScript {
 public:
  // `spans` is not empty and every span lasts at least a millisecond.
  explicit NightScript(std::vector<StageSpan> spans);

  const std::vector<StageSpan>& spans() const { return spans_; }
  int64_t lengthMs() const { return lengthMs_; }
  // The stage at `ms` from the first sample (the last stage from the night's end on).
  Stage StageAt(int64_t ms) const;
  // The stage that covers most of epoch k, [30k s, 30k s + 30 s); of two that cover as much,
  // the earlier.
  Stage EpochStage(int64_t epoch) const;
  // The script in its own grammar, minutes in their shortest decimal form.
  std::string Text() const;

 private:
  std::vector<StageSpan> spans_;
  int64_t lengthMs_ = 0;
};

struct ParsedNight {
  std::optional<NightScript> night;
  std::string error;  // set when night is empty
};

// Reads a script (no blanks; minutes rounded to the millisecond; a night of at most 1e7 s).
ParsedNight ParseNightScript(std::string_view text);

// A typical night drawn from `seed`: 15-25 minutes awake before sleep onset, four or five cycles of
// about 90 minutes of non-REM sleep then REM sleep, the REM episodes lengthening from about 10 to
// about 30 minutes, two or three awakenings of 1-5 minutes after a REM episode, a final wake of a
// few minutes; 6 to 8 hours in all, every stage a whole number of tenths of a minute.
NightScript TypicalNight(uint64_t seed);

}  // namespace kalven6::emulator
