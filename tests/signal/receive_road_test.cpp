// The receive road as the station and the replay tool build it: module bytes through the real
// framer into the pipeline, live or as a recording fed through a capture-reading port, with its
// counters and time labels.
#include "signal/receive_road.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "link/capture_port.h"
#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"

namespace kalven6 {
namespace {

using testing::AttributeValuePacket;
using testing::RecordingSink;

// `frames` attribute value events with frame sequence numbers from `firstSeq` on.
std::string Frames(int frames, int firstSeq = 1) {
  std::string bytes;
  for (int f = 0; f < frames; ++f) {
    SampleFrame frame;
    frame.FrameSeq = uint8_t(firstSeq + f);
    const auto value = EncodeSampleFrame(frame);
    const std::vector<uint8_t> packet = AttributeValuePacket(value);
    bytes.append(packet.begin(), packet.end());
  }
  return bytes;
}

struct RoadFixture : ::testing::Test {
  explicit RoadFixture(bool recording = true) {
    pipeline.setSeriesSink(&sink);
    if (recording) road.BeginRecording();
  }
  void Feed(const std::string& bytes) {
    std::istringstream in(bytes);
    CapturePort stream(in);
    while (stream.FeedPacket(road.receiver())) {
    }
  }
  StationLogs logs;
  SampleCount count;
  SamplePipeline pipeline{count};
  RecordingSink sink;
  ReceiveRoad road{logs, pipeline};
};

using RecordingRoad = RoadFixture;

TEST_F(RecordingRoad, CountsFramesFromTheStartAndGoesOnAfterTheChartIsCleared) {
  count.GlobalDataLen = 100;
  Feed(Frames(5));
  count.GlobalDataLen = 0;  // "CLEAR" during the replay
  Feed(Frames(2, 6));
  std::vector<int32_t> frameLabels;
  for (size_t i = 0; i < sink.labels.size(); i += 2) frameLabels.push_back(sink.labels[i]);
  EXPECT_EQ(frameLabels, (std::vector<int32_t>{0, 125, 250, 375, 500, 625, 750}));
  EXPECT_EQ(road.clock().timeOfDayMs(), 875);
  EXPECT_EQ(count.GlobalDataLen, 4);
}

struct LiveRoad : RoadFixture {
  LiveRoad() : RoadFixture(false) {}
};

TEST_F(LiveRoad, LabelsWithTheTimeOfDayOfItsClock) {
  Feed(Frames(1));
  ManualClock clock;
  clock.setTimeOfDay(45'296'789);
  road.setClock(&clock);
  Feed(Frames(1, 2));
  road.setClock(nullptr);
  Feed(Frames(1, 3));
  EXPECT_EQ(sink.labels, (std::vector<int32_t>{0, 0, 45'296'789, 45'296'789, 0, 0}));
}

// Counts that can pass 2^31 in a long run or a large capture, started just below it.
TEST_F(RecordingRoad, ReceiveCountersPassTwoToTheThirtyOne) {
  ReceiveCounters& counters = road.recordingCounters();
  counters.RxByteCount = INT32_MAX - 3;
  counters.RxPacketCount = INT32_MAX;
  counters.RxPacketTotal = double(INT32_MAX);
  Feed(Frames(2));
  const int64_t packetBytes = int64_t(AttributeValuePacket(EncodeSampleFrame({})).size());
  EXPECT_EQ(counters.RxByteCount, int64_t(INT32_MAX) - 3 + 2 * packetBytes);
  EXPECT_EQ(counters.RxPacketCount, int64_t(INT32_MAX) + 2);
  EXPECT_EQ(counters.RxPacketTotal, double(INT32_MAX) + 2.0);
}

// A recording fed through the live road leaves the line's counters, clock and handlers alone,
// and when it ends the line's bytes are framed afresh (a packet cut by the recording's end does
// not swallow them).
TEST_F(LiveRoad, ARecordingFedThroughItLeavesTheLineAlone) {
  int disconnects = 0;
  road.receiver().Bind(RowEvtConnectionDisconnected,
                       [&](std::span<const uint8_t>) { ++disconnects; });
  ManualClock clock;
  clock.setTimeOfDay(45'296'789);
  road.setClock(&clock);
  const std::string disconnected("\x80\x03\x03\x04\x00\x13\x02", 7);
  const std::string cutFrame = "\x80\x16\x04\x05\x01\x02\x03";
  road.BeginRecording();
  Feed(Frames(2) + disconnected + cutFrame);
  EXPECT_EQ(disconnects, 0);
  EXPECT_EQ(sink.labels, (std::vector<int32_t>{0, 0, 125, 125}));
  EXPECT_EQ(road.recordingCounters().RxPacketCount, 3);
  EXPECT_EQ(road.counters().RxPacketCount, 0);
  road.EndRecording();
  std::vector<ReceiveEvent> events;
  road.setEventReports({}, [&](const ReceiveEvent& e) { events.push_back(e); });
  Feed(Frames(1, 3) + disconnected);
  EXPECT_EQ(events, std::vector<ReceiveEvent>{});  // no resynchronisation
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(sink.labels.back(), 45'296'789);
  EXPECT_EQ(sink.values.size(), 6u);
  EXPECT_EQ(road.counters().RxPacketCount, 2);
  EXPECT_EQ(sink.gaps, std::vector<FrameGap>{});
}

TEST(CaptureReplayCounts, SamplesAndBytesPassTwoToTheThirtyOne) {
  RecordingSink sink;
  CaptureReplay replay(sink, [](const std::string&) {});
  replay.counts().samples = INT32_MAX - 1;
  replay.sampleCount().GlobalDataLen = INT32_MAX - 1;  // wraps on the way
  const std::string frames = Frames(3);
  std::istringstream in(frames);
  EXPECT_EQ(replay.Run(in), std::nullopt);
  EXPECT_EQ(replay.counts().samples, int64_t(INT32_MAX) - 1 + 6);
  EXPECT_EQ(replay.counts().bytes, frames.size());
  EXPECT_EQ(replay.counts().packets, 3u);
}

}  // namespace
}  // namespace kalven6
