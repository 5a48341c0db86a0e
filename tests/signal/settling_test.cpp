// The chain's settling length against the chain itself: a wearer lying still from a cold start,
// and one who turned over while frames were lost.
#include "signal/settling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "signal/sample_pipeline.h"
#include "signal/signal_test_support.h"

namespace kalven6 {
namespace {

using testing::FrameParameters;
using testing::RecordingSink;

class SettlingTest : public ::testing::Test {
 protected:
  SettlingTest() { pipeline.setSeriesSink(&sink); }

  // `frames` frames of a wearer lying still as `sample` says; the first sample's index.
  int64_t Lie(Sample sample, int frames) {
    const int64_t first = int64_t(sink.values.size());
    SampleFrame frame;
    frame.samples[0] = frame.samples[1] = sample;
    for (int f = 0; f < frames; ++f) {
      frame.FrameSeq = uint8_t(f + 1);
      pipeline.ProcessSampleFrame(FrameParameters(EncodeSampleFrame(frame)), 0);
    }
    return first;
  }
  // The last sample from `from` on at which `position` differs from its settled value by more
  // than 0.01, counted from `from` (-1: none).
  int64_t LastUnsettled(int64_t from, int position) const {
    const double settled = sink.values.back()[position];
    for (int64_t i = int64_t(sink.values.size()) - 1; i >= from; --i)
      if (std::fabs(sink.values[size_t(i)][position] - settled) > 0.01) return i - from;
    return -1;
  }
  double Peak(int64_t from, int position) const {
    double most = 0.0;
    for (int64_t i = from; i < from + kSettlingSamples; ++i)
      most = std::max(most, sink.values[size_t(i)][position]);
    return most;
  }
  // The series the night's figures read are settled within the settling length.
  void ExpectSettledFrom(int64_t from) const {
    for (int position : {PosSeries15, PosSeries12, PosSeries9, PosSeries6, PosSeries7, PosSeries8})
      EXPECT_LT(LastUnsettled(from, position), kSettlingSamples) << position;
  }

  SampleCount count;
  SamplePipeline pipeline{count};
  RecordingSink sink;
};

TEST_F(SettlingTest, AColdStartSettlesWithinTheSettlingLength) {
  Lie(Sample{21000, {-900, 300, 16000}}, 1500);
  // The transient is real: a false movement and a REM indicator in the thousands.
  EXPECT_GT(Peak(0, PosSeries15), 0.0);
  EXPECT_GT(Peak(0, PosSeries12), 1000.0);
  ExpectSettledFrom(0);
}

TEST_F(SettlingTest, ATurnAcrossLostFramesSettlesWithinTheSettlingLength) {
  Lie(Sample{21000, {-900, 300, 16000}}, 1500);
  const int64_t back = Lie(Sample{30000, {15000, 300, -2000}}, 1500);
  EXPECT_GT(Peak(back, PosSeries15), 0.0);
  ExpectSettledFrom(back);
  // The REM indicator takes a good part of it.
  EXPECT_GT(LastUnsettled(back, PosSeries12), kSettlingSamples / 3);
}

}  // namespace
}  // namespace kalven6
