// The night in 30-second epochs, the unit in which a sleep recording is reviewed. Samples come in
// with their slot (their place in time: 62.5-ms steps counted from the recording's first sample),
// so a gap leaves its slots empty and never shifts what follows; epoch k holds slots
// 480k .. 480k+479. Per epoch it keeps how many samples are present, the share moving, the REM
// indicator's mean and maximum, the mean of the low-passed acceleration (the wearer's position)
// and whether it lies within a bout of sustained inactivity: the acceleration's direction,
// averaged over 5-second blocks, changing by less than a few degrees from block to block for at
// least a few minutes (the device-agnostic rest measure of van Hees et al. 2015). A sample taken
// while the signal chain settled (see signal/settling.h) counts as present but feeds none of the
// measures: an epoch of settling samples only has no movement, REM or position to tell. Adding a
// sample costs O(1) amortised, so a live table grows with the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalven6 {

inline constexpr int64_t kEpochSlots = 480;      // 30 s at 16 samples per second
inline constexpr int64_t kAngleBlockSlots = 80;  // 5 s: the direction's averaging block

// The dominant axis and its sign of the low-passed acceleration about its zero level.
enum class BodyPosition : int8_t { Unknown = -1, PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };
inline constexpr int kPositionCount = 6;
// "+X", "-X", "+Y", "-Y", "+Z", "-Z" (ASCII); "" for Unknown.
const char* PositionCode(BodyPosition position);

struct InactivitySettings {
  double maxAngleChangeDeg = 5.0;  // largest change between neighbouring 5-s blocks
  int64_t minDurationS = 300;      // shortest bout
  bool operator==(const InactivitySettings&) const = default;
};

// What one sample brings to its epoch. A series without a value at the sample (a chart whose
// series differ in length) leaves the measure it feeds alone.
struct EpochInput {
  int64_t slot = 0;                  // strictly increasing from sample to sample
  int64_t sample = 0;                // its index in the chart
  bool moving = false;               // the movement detector's output (Series15) is not zero
  double rem = 0.0;                  // the REM indicator (Series12)
  double x = 0.0, y = 0.0, z = 0.0;  // low-passed acceleration (Series6-8) minus its zero level
  bool hasMovement = true;
  bool hasRem = true;
  bool hasAcceleration = true;
  bool settling = false;  // the filters still settle after a start: its values tell nothing
};

struct Epoch {
  int64_t index = 0;         // k: slots 480k .. 480k+479
  int64_t firstSample = -1;  // chart index of its first present sample (-1: none present)
  int32_t samples = 0;       // present
  int32_t spanned = 0;       // slots it spans up to the newest sample (480 but for the last)
  int32_t moving = 0;        // present samples with movement
  int32_t boutStarts = 0;    // movement bouts (runs of consecutive moving samples) starting in it
  double remSum = 0.0;
  double remMax = 0.0;  // meaningful only with remSamples
  double sumX = 0.0, sumY = 0.0, sumZ = 0.0;
  // At least half of the 5-s blocks it spans (so far, for the newest) lie within an inactivity
  // bout.
  bool inactive = false;
  // Present samples taken while the filters settled; they carry no measure.
  int32_t settling = 0;
  // Samples that carry each measure (all of `samples` but the settling ones unless the series
  // differ in length).
  int32_t movementSamples = 0;
  int32_t remSamples = 0;
  int32_t accelerationSamples = 0;
  int32_t inactiveBlocks = 0;  // its 5-s blocks within an inactivity bout

  double coverage() const { return double(samples) / double(kEpochSlots); }
  double movement() const { return movementSamples ? double(moving) / movementSamples : 0.0; }
  double remMean() const { return remSamples ? remSum / remSamples : 0.0; }
  bool hasGap() const { return samples < spanned; }  // slots of it before the newest sample missing
  // Unknown without acceleration or when its mean is zero; the first of equally large axes wins.
  BodyPosition position() const;
  bool operator==(const Epoch&) const = default;
};

// A bout of sustained inactivity: slots [firstSlot, endSlot), whole 5-s blocks. The direction of a
// block is that of its mean acceleration; a block is judged once a sample lands in a later one,
// so the newest block is not yet in any bout. A block without acceleration (a gap) or with a mean
// of zero ends the run of blocks.
struct InactivityBout {
  int64_t firstSlot = 0;
  int64_t endSlot = 0;
  bool operator==(const InactivityBout&) const = default;
};

class NightEpochs {
 public:
  explicit NightEpochs(InactivitySettings settings = {});

  // Adds the next sample; its slot must be after the previous sample's (else it is ignored).
  void Add(const EpochInput& sample);
  // Forgets every sample (the settings stay).
  void Clear();

  // Epochs 0 .. of the newest sample, every one present (those of a long gap hold no sample).
  const std::vector<Epoch>& epochs() const { return epochs_; }
  // Bouts found so far, in order; the newest may still be growing.
  const std::vector<InactivityBout>& inactivityBouts() const { return bouts_; }
  const InactivitySettings& settings() const { return settings_; }
  // Slot of the newest sample (-1 before any).
  int64_t lastSlot() const { return lastSlot_; }

 private:
  // The 5-s block being filled and the last judged one with a direction.
  struct Block {
    int64_t index = -1;
    double x = 0.0, y = 0.0, z = 0.0;  // sums while filling, the mean once judged
    int32_t samples = 0;
  };

  Epoch& EpochOfSlot(int64_t slot);
  void JudgeBlock();
  void MarkInactive(int64_t block);
  static void Settle(Epoch& epoch);

  InactivitySettings settings_;
  int64_t minBlocks_ = 1;  // blocks of the shortest bout
  std::vector<Epoch> epochs_;
  std::vector<InactivityBout> bouts_;
  int64_t lastSlot_ = -1;
  bool lastMoving_ = false;
  Block filling_;
  Block judged_;
  int64_t runFirst_ = -1;  // first block of the run that ends at judged_ (-1: none)
};

// The value of the nearest-rank percentile `p` (1-100) of `sorted`, in ascending order, not empty.
double NearestRankPercentile(const std::vector<double>& sorted, int p);

// The REM mean drawn at full colour over epochs [first, end): a high percentile of the means of
// the epochs that hold REM samples, so a few outlying epochs do not pale the rest of the night;
// 0 when none holds any.
inline constexpr int kRemScalePercentile = 95;
double RemScaleFull(const NightEpochs& night, int64_t first, int64_t end);

}  // namespace kalven6
