// One damaged byte on the line, at every place in a frame, replayed through the real framer,
// dispatch and pipeline: what it costs in frames and in samples that reach the chart wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"

namespace kalven6 {
namespace {

using testing::AttributeValuePacket;
using testing::RecordingSink;

constexpr int kFrames = 12;
constexpr int kHitFrame = 6;
constexpr size_t kFrameBytes = 26;  // header 4, fixed part 5, value 17

using SampleKey = std::tuple<double, double, double, double>;  // proximity, X, Y, Z

// Frames of a wearer at rest with every sample distinct, so each can be told apart in the chart.
SampleFrame RestingFrame(int i) {
  SampleFrame f;
  for (int s = 0; s < 2; ++s) {
    Sample& sample = f.samples[size_t(s)];
    sample.proximity = uint16_t(2100 + 7 * (2 * i + s));
    sample.acc = {int16_t(120 + 2 * i + s), int16_t(-210 - 3 * i - s), int16_t(16300 + 5 * i + s)};
  }
  f.FrameSeq = uint8_t(i + 1);
  return f;
}

std::vector<uint8_t> CleanLine() {
  std::vector<uint8_t> line;
  for (int i = 0; i < kFrames; ++i) {
    const auto value = EncodeSampleFrame(RestingFrame(i));
    const std::vector<uint8_t> packet = AttributeValuePacket(value);
    line.insert(line.end(), packet.begin(), packet.end());
  }
  return line;
}

SampleKey Key(const SampleValues& v) {
  return {v[PosSeries16], v[PosSeries2], v[PosSeries3], v[PosSeries4]};
}

struct Cost {
  int framesLost = 0;        // frames of which a sample is missing from the chart
  int wrongSamples = 0;      // samples in the chart that the device never sent
  bool othersIntact = true;  // every frame but the hit one and the next arrived
};

Cost Replay(const std::vector<uint8_t>& line) {
  RecordingSink clean, damaged;
  const std::vector<uint8_t> reference = CleanLine();
  std::istringstream cleanIn(std::string(reference.begin(), reference.end()));
  std::istringstream damagedIn(std::string(line.begin(), line.end()));
  const auto ignore = [](const std::string&) {};
  EXPECT_FALSE(CaptureReplay(clean, ignore).Run(cleanIn));
  EXPECT_FALSE(CaptureReplay(damaged, ignore).Run(damagedIn));

  std::set<SampleKey> got, sent;
  for (const SampleValues& v : damaged.values) got.insert(Key(v));
  for (const SampleValues& v : clean.values) sent.insert(Key(v));
  Cost cost;
  for (int i = 0; i < kFrames; ++i) {
    const bool whole = got.count(Key(clean.values[size_t(2 * i)])) != 0 &&
                       got.count(Key(clean.values[size_t(2 * i + 1)])) != 0;
    if (whole) continue;
    ++cost.framesLost;
    if (i != kHitFrame && i != kHitFrame + 1) cost.othersIntact = false;
  }
  for (const SampleValues& v : damaged.values) cost.wrongSamples += sent.count(Key(v)) == 0;
  return cost;
}

enum class Fault { Drop, Duplicate, Flip };

struct DamageCase {
  Fault fault;
  int bit;              // for Flip
  int totalFramesLost;  // over the 26 places of the hit frame
  int worstFramesLost;  // at any one place
  int totalWrongSamples;
};

std::vector<uint8_t> Damage(Fault fault, int bit, size_t at) {
  std::vector<uint8_t> line = CleanLine();
  const auto where = line.begin() + std::ptrdiff_t(kHitFrame * kFrameBytes + at);
  switch (fault) {
    case Fault::Drop:
      line.erase(where);
      break;
    case Fault::Duplicate:
      line.insert(where, *where);
      break;
    case Fault::Flip:
      *where ^= uint8_t(1u << bit);
      break;
  }
  return line;
}

class LineDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(LineDamage, CostsAtMostTheFrameItHitsAndTheNext) {
  const DamageCase& c = GetParam();
  int total = 0, worst = 0, wrong = 0;
  for (size_t at = 0; at < kFrameBytes; ++at) {
    SCOPED_TRACE(at);
    const Cost cost = Replay(Damage(c.fault, c.bit, at));
    EXPECT_TRUE(cost.othersIntact);
    EXPECT_LE(cost.framesLost, 2);
    EXPECT_LE(cost.wrongSamples, 2);
    total += cost.framesLost;
    worst = std::max(worst, cost.framesLost);
    wrong += cost.wrongSamples;
  }
  EXPECT_EQ(total, c.totalFramesLost);
  EXPECT_EQ(worst, c.worstFramesLost);
  EXPECT_EQ(wrong, c.totalWrongSamples);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlaceOfAFrame, LineDamage,
    ::testing::Values(DamageCase{Fault::Drop, 0, 26, 1, 25},
                      DamageCase{Fault::Duplicate, 0, 24, 1, 25},
                      DamageCase{Fault::Flip, 0, 21, 1, 16}, DamageCase{Fault::Flip, 1, 21, 1, 16},
                      DamageCase{Fault::Flip, 2, 21, 1, 16}, DamageCase{Fault::Flip, 3, 21, 1, 16},
                      DamageCase{Fault::Flip, 4, 21, 1, 16}, DamageCase{Fault::Flip, 5, 21, 1, 16},
                      DamageCase{Fault::Flip, 6, 21, 1, 16},
                      DamageCase{Fault::Flip, 7, 21, 1, 16}));

}  // namespace
}  // namespace kalven6
