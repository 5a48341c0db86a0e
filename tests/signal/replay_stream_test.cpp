// A small capture of the module's serial line, replayed through the real framer, dispatch and
// pipeline. Expected values are worked out by hand from the chain's rules in the comments.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "signal/capture_replay.h"
#include "signal/signal_test_support.h"

namespace kalven6 {
namespace {

using testing::AttributeValuePacket;
using testing::RecordingSink;

void Append(std::string& capture, const std::vector<uint8_t>& bytes) {
  capture.append(bytes.begin(), bytes.end());
}

std::string Capture() {
  std::string c;
  // Frame 1 (seq 1): A prox 0x1234, X 0x1234, Y -32768, Z 0; B prox 0xFFFF, X Y Z 0.
  Append(c, AttributeValuePacket(std::vector<uint8_t>{0x12, 0x34, 0x34, 0x12, 0x00, 0x80, 0, 0, 1,
                                                      0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
  // Frame 2 (seq 2): both samples prox 20000 (0x4E20), acceleration 0.
  Append(c, AttributeValuePacket(std::vector<uint8_t>{0x4E, 0x20, 0, 0, 0, 0, 0, 0, 2,  //
                                                      0x4E, 0x20, 0, 0, 0, 0, 0, 0}));
  // A value of 12 bytes: skipped (it would have been seq 3).
  Append(c, AttributeValuePacket(std::vector<uint8_t>{0x4E, 0x20, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
  // Frame 4 (seq 4, a gap): A prox 17404, X -1, Y 258, Z 32767; B prox 63587, X Y Z 0.
  Append(c, AttributeValuePacket(std::vector<uint8_t>{0x43, 0xFC, 0xFF, 0xFF, 0x02, 0x01, 0xFF,
                                                      0x7F, 4, 0xF8, 0x63, 0, 0, 0, 0, 0, 0}));
  // An event of a class the table does not know, then 3 bytes of a packet that never ends.
  Append(c, {0x80, 0x00, 0x0F, 0x01});
  Append(c, {0x80, 0x16, 0x04});
  return c;
}

TEST(ReplayStream, ProcessesCaptureThroughFramerAndPipeline) {
  std::istringstream in(Capture());
  RecordingSink sink;
  std::vector<std::string> status;
  CaptureReplay replay(sink, [&](const std::string& line) { status.push_back(line); });
  EXPECT_EQ(replay.Run(in), std::nullopt);
  const ReplayCounts counts = replay.counts();

  // Three whole frames, 2 samples each; the replay clock gives 125 ms per attribute value event,
  // so frame 4 (the fourth event) is labelled 00:00:00.375.
  EXPECT_EQ(counts.samples, 6);
  EXPECT_EQ(counts.packets, 5u);
  ASSERT_EQ(sink.values.size(), 6u);
  EXPECT_EQ(sink.labels, (std::vector<int32_t>{0, 0, 125, 125, 375, 375}));
  EXPECT_EQ(status, (std::vector<std::string>{
                        "Short frame: 12 bytes (00:00:00.250)",
                        "SyncError 02 04 (00:00:00.375)",
                        "ERROR: Message not found:15:1",
                        "Ostatok RX: 3",
                    }));

  // Sample 0. Raw 4660 is below the table: linear 4660. The delay line still gives 0. The FIR
  // filters weigh the current input 0, so every low-pass gives 0 (+32768 for acceleration).
  // |X - LX| = 4660 > 500: moving; at start-up the ramp counter is 0, so Series9 = LowPassLevel
  // = 0; the high-pass of 0 is 0: Series10 = 32768, Series11 = 0, Series12 = 0.
  const SampleValues s0 = {4660,  4660,  0, 4660 + 32768.0, 0, 32768, 0, 32768,
                           32768, 32768, 0, 32768,          0, 65536, 0, 0};
  EXPECT_EQ(sink.values[0], s0);

  // Sample 1. 65535 is above the table: passes through. LX = h1(A) 4660, LY = h1(A) -32768;
  // |LY| = 698.9 truncates to 698 > 500: moving, ramp counter still 0, so Series9 = 0.
  // Series14 = h1(C) 4660.
  const SampleValues s1 = {65535,
                           65535,
                           0,
                           32768,
                           32768,
                           32768,
                           0,
                           0.02133 * 4660.0 + 32768.0,
                           0.02133 * -32768.0 + 32768.0,
                           32768,
                           0,
                           32768,
                           0,
                           65536,
                           0,
                           0.0007367 * 4660.0};
  EXPECT_EQ(sink.values[1], s1);

  // Sample 2. 20000 linearizes to 36200. LX = h2(A) 4660 (the later inputs are 0), LY = h2(A)
  // -32768, moving. Series14 sums oldest first: h2(C) 4660 + h1(C) 65535.
  const SampleValues s2 = {20000,
                           36200,
                           0,
                           32768,
                           32768,
                           32768,
                           0,
                           0.0596 * 4660.0 + 32768.0,
                           0.0596 * -32768.0 + 32768.0,
                           32768,
                           0,
                           32768,
                           0,
                           65536,
                           0,
                           0.002653 * 4660.0 + 0.0007367 * 65535.0};
  EXPECT_EQ(sink.values[2], s2);

  // Sample 5 (frame 4, B). 63587, the table's top, maps onto itself. Inputs k steps ago:
  // X: k5 4660, k1 -1; Y: k5 -32768, k1 258; Z: k1 32767; raw: k5 4660, k4 65535, k3 20000,
  // k2 20000, k1 17404. |LY| = 3926 > 500: moving, so Series9 is still LowPassLevel = 0.
  const SampleValues s5 = {63587,
                           63587,
                           0,
                           32768,
                           32768,
                           32768,
                           0,
                           (0.12 * 4660.0 + 0.02133 * -1.0) + 32768.0,
                           (0.12 * -32768.0 + 0.02133 * 258.0) + 32768.0,
                           0.02133 * 32767.0 + 32768.0,
                           0,
                           32768,
                           0,
                           65536,
                           0,
                           0.01205 * 4660.0 + 0.008583 * 65535.0 + 0.005371 * 20000.0 +
                               0.002653 * 20000.0 + 0.0007367 * 17404.0};
  EXPECT_EQ(sink.values[5], s5);
  // Sample 4 (frame 4, A): 17404 is the table's first pair, 18137; Z 32767 plots as 65535.
  EXPECT_EQ(sink.values[4][PosSeries13], 18137.0);
  EXPECT_EQ(sink.values[4][PosSeries4], 65535.0);
  EXPECT_EQ(sink.values[4][PosSeries2], 32767.0);
  EXPECT_EQ(sink.values[4][PosSeries3], 33026.0);
}

}  // namespace
}  // namespace kalven6
