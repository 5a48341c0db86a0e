/*
 * Records captures to real files and reads them back split into header, module bytes and time
 * marks. A recorder writes its header when it opens, then takes deliveries stamped with a wall
 * time, which the marks carry, and a monotonic time. Each read of the file follows a flush or the
 * recorder's destruction, so the bytes have left its buffers. The last two tests cover paths where
 * opening fails.
 */
#include "link/capture_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/capture_parts.h"
#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

const CaptureHeader kHeader{{1'797'456'600'000, 3600}, "station", "/dev/ttyACM0"};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CaptureRecorder, WritesTheHeaderThenEveryByteInOrder) {
  const std::filesystem::path path = testing::FreshDirectory("capture_recorder") / "test.cap";
  {
    CaptureRecorder recorder;
    ASSERT_TRUE(recorder.Open(path.string(), kHeader)) << recorder.error();
    const std::vector<uint8_t> header = EncodeCaptureHeader(kHeader);
    EXPECT_EQ(recorder.bytesWritten(), header.size());
    const std::vector<uint8_t> a = {0x80, 0x16, 0x04, 0x05};
    const std::vector<uint8_t> b = {0x00, 0xFF};
    // All three deliveries carry the same two times, so no silence falls between them and one mark
    // is due. The empty one adds neither bytes nor a mark.
    const int64_t t = kHeader.start.utcMs + 900;
    recorder.Append(a, t, 10);
    recorder.Append({}, t, 10);
    recorder.Append(b, t, 10);
    ASSERT_TRUE(recorder.Flush());
    // Flushed: readable while the recorder still runs.
    const testing::CaptureParts parts = testing::SplitCapture(ReadAll(path));
    EXPECT_EQ(parts.error, std::nullopt);
    EXPECT_EQ(parts.header, kHeader);
    EXPECT_EQ(parts.module, std::string("\x80\x16\x04\x05\x00\xFF", 6));
    // A mark's place counts module bytes only, so the first delivery is at 0 although the header
    // comes before it in the file.
    EXPECT_EQ(parts.marks, (std::vector<TimeMark>{{0, t}}));
    EXPECT_EQ(recorder.bytesWritten(), ReadAll(path).size());
  }
  std::filesystem::remove(path);
}

TEST(CaptureRecorder, MarksTheTimeOfTheFirstBytesAndOfTheFirstAfterASilence) {
  const std::filesystem::path path = testing::FreshDirectory("capture_recorder") / "marks.cap";
  struct Delivery {
    int64_t monotonicMs;
    bool marked;
  };
  // A line quiet for the silence exactly is no silence yet; a moment longer is.
  const std::vector<Delivery> deliveries = {{100, true},
                                            {225, false},
                                            {225 + kCaptureSilenceMs, false},
                                            {225 + 2 * kCaptureSilenceMs + 1, true},
                                            {60'000, true},
                                            {60'125, false}};
  std::vector<TimeMark> marks;
  {
    CaptureRecorder recorder;
    ASSERT_TRUE(recorder.Open(path.string(), kHeader)) << recorder.error();
    for (size_t i = 0; i < deliveries.size(); ++i) {
      const std::vector<uint8_t> bytes(3, uint8_t(i));
      // The wall clock runs apart from the timing clock: the marks carry the wall's time.
      const int64_t wall = kHeader.start.utcMs + deliveries[i].monotonicMs + 7;
      // Three bytes per delivery put delivery i at module offset 3 * i, so deliveries 0, 3 and 4
      // give marks at 0, 9 and 12.
      if (deliveries[i].marked) marks.push_back({3 * i, wall});
      recorder.Append(bytes, wall, deliveries[i].monotonicMs);
      ASSERT_TRUE(recorder.Flush());
    }
  }
  const testing::CaptureParts parts = testing::SplitCapture(ReadAll(path));
  EXPECT_EQ(parts.error, std::nullopt);
  EXPECT_EQ(parts.module.size(), 3 * deliveries.size());
  EXPECT_EQ(parts.marks, marks);
  std::filesystem::remove(path);
}

TEST(CaptureRecorder, UnwritablePathIsReported) {
  CaptureRecorder recorder;
  EXPECT_FALSE(recorder.Open("/nonexistent-dir/x.cap", kHeader));
  EXPECT_NE(recorder.error().text().find("/nonexistent-dir/x.cap"), std::string::npos);
  // Appending after a failed open must be harmless: the recorder stays closed.
  recorder.Append(std::vector<uint8_t>{1, 2, 3}, 0, 0);
  EXPECT_FALSE(recorder.isOpen());
}

TEST(CaptureRecorder, AFullDiskRefusesTheCaptureAtItsHeader) {
  CaptureRecorder recorder;
  // On Linux /dev/full opens normally and fails writes with ENOSPC, so Open can report the error
  // only if it pushes the header out to the file before it returns.
  EXPECT_FALSE(recorder.Open("/dev/full", kHeader));
  EXPECT_EQ(recorder.error(), "/dev/full: No space left on device");
  EXPECT_FALSE(recorder.isOpen());
}

}  // namespace
}  // namespace kalven6
