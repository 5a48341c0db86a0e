#include "link/capture_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/fresh_directory.h"

namespace kalven6 {
namespace {

const CaptureHeader kHeader{{1'797'456'600'000, 3600}, "station", "/dev/ttyACM0"};

TEST(CaptureRecorder, WritesTheHeaderThenEveryByteInOrder) {
  const std::filesystem::path path = testing::FreshDirectory("capture_recorder") / "test.cap";
  {
    CaptureRecorder recorder;
    ASSERT_TRUE(recorder.Open(path.string(), kHeader)) << recorder.error();
    const std::vector<uint8_t> header = EncodeCaptureHeader(kHeader);
    EXPECT_EQ(recorder.bytesWritten(), header.size());
    const std::vector<uint8_t> a = {0x80, 0x16, 0x04, 0x05};
    const std::vector<uint8_t> b = {0x00, 0xFF};
    recorder.Append(a);
    recorder.Append({});
    recorder.Append(b);
    ASSERT_TRUE(recorder.Flush());
    // Flushed: readable while the recorder still runs.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(ReadCaptureHead(in).header, kHeader);
    const std::vector<uint8_t> got{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(got, (std::vector<uint8_t>{0x80, 0x16, 0x04, 0x05, 0x00, 0xFF}));
    EXPECT_EQ(recorder.bytesWritten(), header.size() + 6);
  }
  std::filesystem::remove(path);
}

TEST(CaptureRecorder, UnwritablePathIsReported) {
  CaptureRecorder recorder;
  EXPECT_FALSE(recorder.Open("/nonexistent-dir/x.cap", kHeader));
  EXPECT_NE(recorder.error().find("/nonexistent-dir/x.cap"), std::string::npos);
  recorder.Append(std::vector<uint8_t>{1, 2, 3});
  EXPECT_FALSE(recorder.isOpen());
}

TEST(CaptureRecorder, AFullDiskRefusesTheCaptureAtItsHeader) {
  CaptureRecorder recorder;
  EXPECT_FALSE(recorder.Open("/dev/full", kHeader));
  EXPECT_EQ(recorder.error(), "/dev/full: No space left on device");
  EXPECT_FALSE(recorder.isOpen());
}

}  // namespace
}  // namespace kalven6
