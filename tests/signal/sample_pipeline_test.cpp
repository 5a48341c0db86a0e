#include "signal/sample_pipeline.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/clock.h"
#include "signal/signal_test_support.h"

namespace kalven6 {
namespace {

using testing::FrameParameters;
using testing::RecordingSink;

struct ArrowSink : OrientationSink {
  std::vector<std::array<float, 3>> directions;
  void SetArrowDirection(float x, float y, float z) override { directions.push_back({x, y, z}); }
};

class PipelineTest : public ::testing::Test {
 protected:
  PipelineTest() {
    pipeline.setSeriesSink(&sink);
    pipeline.setOrientationSink(&arrow);
    pipeline.setEventReport([this](const FrameEvent& e) { status.push_back(StatusLine(e)); });
  }

  void Frame(const std::array<uint8_t, 17>& value) {
    pipeline.ProcessSampleFrame(FrameParameters(value), clock.timeOfDayMs());
  }
  void Frame(uint8_t seq, uint16_t prox = 0, std::array<int16_t, 3> acc = {}) {
    SampleFrame f;
    f.FrameSeq = seq;
    f.samples[0] = f.samples[1] = Sample{prox, acc};
    Frame(EncodeSampleFrame(f));
  }

  SampleCount state;
  SamplePipeline pipeline{state};
  RecordingSink sink;
  ArrowSink arrow;
  ManualClock clock;
  std::vector<std::string> status;
};

// Proximity is big-endian, acceleration little-endian; signed values are lifted by 32768.
TEST_F(PipelineTest, DecodesMixedByteOrder) {
  Frame({0x12, 0x34, 0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F, 0x01,  //
         0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00});
  ASSERT_EQ(sink.values.size(), 2u);
  const SampleValues& a = sink.values[0];
  const SampleValues& b = sink.values[1];
  EXPECT_EQ(a[PosSeries16], 4660.0);
  EXPECT_EQ(a[PosSeries2], 4660.0 + 32768.0);
  EXPECT_EQ(a[PosSeries3], 0.0);  // -32768
  EXPECT_EQ(a[PosSeries4], 65535.0);
  EXPECT_EQ(b[PosSeries16], 65535.0);
  EXPECT_EQ(b[PosSeries2], 32767.0);
  EXPECT_EQ(b[PosSeries3], 32769.0);
  // The arrow takes sample B as (X, -Z, Y).
  ASSERT_EQ(arrow.directions.size(), 1u);
  EXPECT_EQ(arrow.directions[0], (std::array<float, 3>{-1.0f, -0.0f, 1.0f}));
}

struct SeqCase {
  std::vector<uint8_t> seqs;
  std::vector<std::string> lines;
};

TEST(PipelineSequence, ContinuityCheck) {
  const SeqCase cases[] = {
      {{1, 2, 3}, {}},
      // A stream's first frame is compared with 00 in the log (see the next test for the sink).
      {{0}, {"SyncError 00 00 (00:00:00.000)"}},
      {{1, 255, 0, 1}, {"SyncError 01 FF (00:00:00.000)"}},
      {{5}, {"SyncError 00 05 (00:00:00.000)"}},
      {{1, 2, 3, 4, 5, 5, 7}, {"SyncError 05 05 (00:00:00.000)", "SyncError 05 07 (00:00:00.000)"}},
      {{10, 12}, {"SyncError 00 0A (00:00:00.000)", "SyncError 0A 0C (00:00:00.000)"}},
  };
  for (const SeqCase& c : cases) {
    SampleCount state;
    SamplePipeline pipeline(state);
    std::vector<std::string> lines;
    pipeline.setEventReport([&](const FrameEvent& e) { lines.push_back(StatusLine(e)); });
    for (uint8_t seq : c.seqs) {
      SampleFrame f;
      f.FrameSeq = seq;
      pipeline.ProcessSampleFrame(FrameParameters(EncodeSampleFrame(f)), 0);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(state.GlobalDataLen, int32_t(2 * c.seqs.size()));
  }
}

TEST_F(PipelineTest, SyncErrorCarriesTimeOfDay) {
  clock.setTimeOfDay(((14 * 60 + 3) * 60 + 27) * 1000 + 512);
  Frame(0x0A);
  Frame(0x0C);
  EXPECT_EQ(status.back(), "SyncError 0A 0C (14:03:27.512)");
  EXPECT_EQ(sink.labels.back(), ((14 * 60 + 3) * 60 + 27) * 1000 + 512);
}

// The sink hears of each break as a record, before the samples of the frame that followed it;
// the first frame of a stream is none, and neither is the first after a new stream begins: the
// log alone compares them with 00.
TEST_F(PipelineTest, TheSinkGetsEachBreakAsARecord) {
  clock.setTimeOfDay(1000);
  Frame(0xFE);
  EXPECT_EQ(status, (std::vector<std::string>{"SyncError 00 FE (00:00:01.000)"}));
  EXPECT_TRUE(sink.gaps.empty());
  Frame(0xFF);
  Frame(0x00);
  Frame(0x03);  // 01 and 02 lost
  ASSERT_EQ(sink.gaps.size(), 1u);
  EXPECT_EQ(sink.gaps[0], (FrameGap{6, 0x01, 0x03, 1000}));
  EXPECT_EQ(sink.gaps[0].framesLost(), 2);
  EXPECT_EQ(sink.valuesAtGap, (std::vector<size_t>{6u}));  // noted before the frame's samples
  EXPECT_EQ(status.back(), FrameGapLine(sink.gaps[0]));
  pipeline.BeginStream();
  Frame(0x40);
  EXPECT_EQ(sink.gaps.size(), 1u);
  EXPECT_EQ(status.back(), "SyncError 00 40 (00:00:01.000)");
}

TEST_F(PipelineTest, DelayedProximityIsZeroFor16SamplesThenFollowsLinear) {
  for (int i = 0; i < 20; ++i) Frame(uint8_t(i + 1), uint16_t(17404 + 100 * i));
  for (size_t i = 0; i < sink.values.size(); ++i) {
    const double expected = i < 16 ? 0.0 : sink.values[i - 16][PosSeries13];
    EXPECT_EQ(sink.values[i][PosSeries1], expected) << i;
  }
}

// N0 is the count at the start of the frame, for both samples; the count continues from whatever
// value it finds.
TEST_F(PipelineTest, CountsSamplesAndFollowsWithFrameStart) {
  state.GlobalDataLen = 1000;
  Frame(1);
  Frame(2);
  EXPECT_EQ(state.GlobalDataLen, 1004);
  EXPECT_EQ(sink.follow, (std::vector<int32_t>{1000, 1000, 1002, 1002}));
}

// A value too short for both samples is skipped whole: no sample, no count, no sequence check.
TEST_F(PipelineTest, ShortValueIsSkippedWithStatusLine) {
  clock.setTimeOfDay(1234);
  Frame(1, 20000);
  const std::vector<uint8_t> tooShort = {0x4E, 0x20, 0,    0, 0, 0, 0, 0,
                                         9,    0x4E, 0x20, 0, 0, 0, 0, 0};
  pipeline.ProcessSampleFrame(FrameParameters(tooShort), clock.timeOfDayMs());
  EXPECT_EQ(status, (std::vector<std::string>{"Short frame: 16 bytes (00:00:01.234)"}));
  EXPECT_EQ(sink.values.size(), 2u);
  EXPECT_EQ(state.GlobalDataLen, 2);
  EXPECT_EQ(pipeline.lastFrameSeq(), 1);
  pipeline.ProcessSampleFrame(std::vector<uint8_t>{0, 1, 2}, clock.timeOfDayMs());
  EXPECT_EQ(status.back(), "Short frame: 0 bytes (00:00:01.234)");
}

// Still and steady: Series9 is the delayed value, the high-pass settles to 32768, the REM
// indicator to 0.
TEST_F(PipelineTest, SteadyStillInputSettles) {
  for (int i = 0; i < 400; ++i) Frame(uint8_t(i + 1), 20000, {100, -50, 16000});
  const SampleValues& v = sink.values.back();
  EXPECT_EQ(v[PosSeries15], 0.0);
  EXPECT_EQ(v[PosSeries9], 36200.0);
  EXPECT_NEAR(v[PosSeries5], 36200.0 * 1.0000383, 1e-6);
  EXPECT_NEAR(v[PosSeries10], 32768.0, 1e-9);
  EXPECT_NEAR(v[PosSeries11], 0.0, 1e-8);
  EXPECT_NEAR(v[PosSeries12], 0.0, 1e-8);
  EXPECT_NEAR(v[PosSeries14], 20000.0 * 0.9999917, 1e-6);
}

TEST_F(PipelineTest, MotionThresholdIsReadPerSample) {
  pipeline.settings().MotionThreshold = -1;
  Frame(1, 20000);
  EXPECT_EQ(sink.values.back()[PosSeries15], 65536.0);
}

}  // namespace
}  // namespace kalven6
