// Frames of a module capture through the real receive path and sample pipeline into the chart.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/clock.h"
#include "chart/chart.h"
#include "link/capture_port.h"
#include "signal/receive_road.h"

namespace kalven6 {
namespace {

// One attribute value event carrying a sample frame: proximity big-endian, acceleration
// little-endian, the sequence number in byte 8.
void AppendFrameEvent(std::vector<uint8_t>& out, int frame) {
  const uint8_t header[] = {0x80, 22, 4, 5};
  const uint8_t params[] = {0, 0x08, 0x00, 1, 17};
  out.insert(out.end(), std::begin(header), std::end(header));
  out.insert(out.end(), std::begin(params), std::end(params));
  for (int s = 0; s < 2; ++s) {
    const int k = frame * 2 + s;
    const uint16_t prox = uint16_t(1000 + k);
    const int16_t x = int16_t(-k), y = int16_t(2 * k), z = int16_t(100);
    out.push_back(uint8_t(prox >> 8));
    out.push_back(uint8_t(prox));
    for (int16_t a : {x, y, z}) {
      out.push_back(uint8_t(uint16_t(a)));
      out.push_back(uint8_t(uint16_t(a) >> 8));
    }
    if (s == 0) out.push_back(uint8_t(frame + 1));
  }
}

TEST(PipelineFeedTest, CapturedFramesReachTheChartAndKeepTheNewestInView) {
  StationLogs logs;
  SampleCount count;
  SamplePipeline pipeline(count);
  ReceiveRoad road(logs, pipeline);
  Chart chart(count);
  pipeline.setSeriesSink(&chart.store());
  ManualClock clock;
  clock.setTimeOfDay((13 * 3600 + 5 * 60) * 1000 + 250);
  road.setClock(&clock);

  constexpr int kFrames = 600;
  std::vector<uint8_t> bytes;
  for (int f = 0; f < kFrames; ++f) AppendFrameEvent(bytes, f);
  std::istringstream capture(std::string(bytes.begin(), bytes.end()));
  CapturePort feed(capture);
  while (!feed.done()) feed.FeedPacket(road.receiver());

  EXPECT_EQ(count.GlobalDataLen, 2 * kFrames);
  const ChartSeries& raw = chart.store().series(PosSeries16);
  ASSERT_EQ(raw.count(), size_t(2 * kFrames));
  for (int k : {0, 1, 777, 2 * kFrames - 1}) {
    EXPECT_EQ(raw.y(k), 1000 + k);
    EXPECT_EQ(chart.store().series(PosSeries2).y(k), -k + 32768);
    EXPECT_EQ(chart.store().series(PosSeries3).y(k), 2 * k + 32768);
  }
  EXPECT_EQ(raw.labelText(5), "13:05:00.250");
  EXPECT_EQ(logs.in.size(), size_t(kFrames) % StationLogs::kInLimit);
  // Jumps of 122 samples from [0, 480]: the last frame (n = 1198) left [732, 1212].
  EXPECT_EQ(chart.view().bottom(), (AxisRange{732, 1212}));
}

}  // namespace
}  // namespace kalven6
