#include "signal/night_epochs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kalven6 {

namespace {

constexpr int64_t kBlocksPerEpoch = kEpochSlots / kAngleBlockSlots;
constexpr int64_t kSlotsPerSecond = 16;

bool HasDirection(double x, double y, double z) {
  return x != 0.0 || y != 0.0 || z != 0.0;
}

// The angle between two vectors in degrees; atan2 of the cross and dot products stays exact for
// the small angles that decide here, where acos of the cosine would not.
double AngleDeg(double ax, double ay, double az, double bx, double by, double bz) {
  const double cx = ay * bz - az * by;
  const double cy = az * bx - ax * bz;
  const double cz = ax * by - ay * bx;
  const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
  const double dot = ax * bx + ay * by + az * bz;
  return std::atan2(cross, dot) * (180.0 / std::numbers::pi);
}

}  // namespace

const char* PositionCode(BodyPosition position) {
  // ASCII, so a spreadsheet, a script or a search in a file finds "-Z" as typed.
  static constexpr const char* kCodes[kPositionCount] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
  const int i = int(position);
  return i >= 0 && i < kPositionCount ? kCodes[i] : "";
}

BodyPosition Epoch::position() const {
  if (accelerationSamples == 0) return BodyPosition::Unknown;
  const double sums[3] = {sumX, sumY, sumZ};
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (std::fabs(sums[a]) > std::fabs(sums[axis])) axis = a;
  if (sums[axis] == 0.0) return BodyPosition::Unknown;
  return BodyPosition(2 * axis + (sums[axis] < 0.0 ? 1 : 0));
}

NightEpochs::NightEpochs(InactivitySettings settings) : settings_(settings) {
  const int64_t blockSlots = kAngleBlockSlots;
  const int64_t minSlots = std::max<int64_t>(settings_.minDurationS, 0) * kSlotsPerSecond;
  minBlocks_ = std::max<int64_t>((minSlots + blockSlots - 1) / blockSlots, 1);
}

void NightEpochs::Clear() {
  *this = NightEpochs(settings_);
}

void NightEpochs::Settle(Epoch& epoch) {
  const int32_t blocks = int32_t((epoch.spanned + kAngleBlockSlots - 1) / kAngleBlockSlots);
  epoch.inactive = epoch.inactiveBlocks > 0 && 2 * epoch.inactiveBlocks >= blocks;
}

Epoch& NightEpochs::EpochOfSlot(int64_t slot) {
  const int64_t k = slot / kEpochSlots;
  if (!epochs_.empty() && epochs_.back().index < k) {
    epochs_.back().spanned = int32_t(kEpochSlots);
    Settle(epochs_.back());
  }
  while (int64_t(epochs_.size()) <= k) {
    Epoch e;
    e.index = int64_t(epochs_.size());
    e.spanned = int32_t(kEpochSlots);
    epochs_.push_back(e);
  }
  Epoch& epoch = epochs_.back();
  epoch.spanned = int32_t(slot - k * kEpochSlots + 1);
  Settle(epoch);
  return epoch;
}

void NightEpochs::MarkInactive(int64_t block) {
  Epoch& epoch = epochs_[size_t(block / kBlocksPerEpoch)];
  ++epoch.inactiveBlocks;
  Settle(epoch);
}

// Called when the filling block is complete: its change from the last judged block extends the
// run or starts a new one; a run that reaches the shortest bout becomes one, its earlier blocks
// marked then, each later block as it joins.
void NightEpochs::JudgeBlock() {
  Block block = filling_;
  filling_ = Block{};
  if (block.samples == 0) return;
  block.x /= block.samples;
  block.y /= block.samples;
  block.z /= block.samples;
  if (!HasDirection(block.x, block.y, block.z)) {
    runFirst_ = -1;
    judged_ = Block{};
    return;
  }
  const bool joins = runFirst_ >= 0 && judged_.index + 1 == block.index &&
                     AngleDeg(judged_.x, judged_.y, judged_.z, block.x, block.y, block.z) <
                         settings_.maxAngleChangeDeg;
  if (!joins) runFirst_ = block.index;
  judged_ = block;
  const int64_t length = block.index - runFirst_ + 1;
  const int64_t endSlot = (block.index + 1) * kAngleBlockSlots;
  if (length == minBlocks_) {
    bouts_.push_back({runFirst_ * kAngleBlockSlots, endSlot});
    for (int64_t b = runFirst_; b <= block.index; ++b) MarkInactive(b);
  } else if (length > minBlocks_) {
    bouts_.back().endSlot = endSlot;
    MarkInactive(block.index);
  }
}

void NightEpochs::Add(const EpochInput& sample) {
  if (sample.slot <= lastSlot_) return;
  const int64_t block = sample.slot / kAngleBlockSlots;
  if (filling_.index != block) {
    JudgeBlock();
    filling_.index = block;
  }
  const int64_t previousSlot = lastSlot_;
  Epoch& epoch = EpochOfSlot(sample.slot);
  if (epoch.samples++ == 0) epoch.firstSample = sample.sample;
  lastSlot_ = sample.slot;
  if (sample.settling) {
    // Like a gap to the measures: a bout of movement or rest does not run across it.
    ++epoch.settling;
    lastMoving_ = false;
    return;
  }
  if (sample.hasMovement) {
    ++epoch.movementSamples;
    if (sample.moving) {
      ++epoch.moving;
      if (!lastMoving_ || sample.slot != previousSlot + 1) ++epoch.boutStarts;
    }
  }
  lastMoving_ = sample.hasMovement && sample.moving;
  if (sample.hasRem) {
    epoch.remMax = epoch.remSamples++ == 0 ? sample.rem : std::max(epoch.remMax, sample.rem);
    epoch.remSum += sample.rem;
  }
  if (sample.hasAcceleration) {
    ++epoch.accelerationSamples;
    epoch.sumX += sample.x;
    epoch.sumY += sample.y;
    epoch.sumZ += sample.z;
    ++filling_.samples;
    filling_.x += sample.x;
    filling_.y += sample.y;
    filling_.z += sample.z;
  }
}

double NearestRankPercentile(const std::vector<double>& sorted, int p) {
  const size_t rank = (size_t(p) * sorted.size() + 99) / 100;
  return sorted[std::max<size_t>(rank, 1) - 1];
}

double RemScaleFull(const NightEpochs& night, int64_t first, int64_t end) {
  const std::vector<Epoch>& all = night.epochs();
  first = std::clamp<int64_t>(first, 0, int64_t(all.size()));
  end = std::clamp<int64_t>(end, first, int64_t(all.size()));
  std::vector<double> means;
  for (int64_t e = first; e < end; ++e)
    if (all[size_t(e)].remSamples > 0) means.push_back(all[size_t(e)].remMean());
  if (means.empty()) return 0.0;
  std::sort(means.begin(), means.end());
  return NearestRankPercentile(means, kRemScalePercentile);
}

}  // namespace kalven6
