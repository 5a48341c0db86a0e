// The capture header: written by the station, read back by every replay, and a capture without
// one (older recordings) read as module bytes from its first byte.
#include "link/capture_header.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kalven6 {
namespace {

const CaptureHeader kHeader{
    {1'797'456'600'000, 3600}, "KALVEN6 v.2019.01.10 (16Hz)", "/dev/ttyACM0"};
// A frame event of the module, as an older capture begins.
const std::vector<uint8_t> kFrame = {0x80, 0x16, 0x04, 0x05, 0x01, 0x02, 0x03};

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CaptureHeader, SplitsHeaderAndBodyAsWrittenAndSeeksTheStreamToTheBody) {
  const std::vector<uint8_t> header = EncodeCaptureHeader(kHeader);
  EXPECT_EQ(header.size(), 26u + 27u + 12u);
  const std::vector<uint8_t> capture = Join(header, kFrame);
  const CaptureHead head = ParseCaptureHead(capture);
  EXPECT_EQ(head.error, std::nullopt);
  EXPECT_EQ(head.header, kHeader);
  EXPECT_EQ(head.bodyOffset, header.size());

  std::istringstream in(std::string(capture.begin(), capture.end()));
  EXPECT_EQ(ReadCaptureHead(in).header, kHeader);
  const std::string body{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(body, std::string(kFrame.begin(), kFrame.end()));
}

TEST(CaptureHeader, ACaptureWithoutOneIsAllBody) {
  for (const std::vector<uint8_t>& capture :
       {kFrame, std::vector<uint8_t>{}, std::vector<uint8_t>{0x89, 'K', '6'},
        std::vector<uint8_t>{0x89, 'K', '6', 'C', 'x', 'x', 'x', 'x', 0, 0}}) {
    const CaptureHead head = ParseCaptureHead(capture);
    EXPECT_EQ(head.error, std::nullopt);
    EXPECT_EQ(head.header, std::nullopt);
    EXPECT_EQ(head.bodyOffset, 0u);
    std::istringstream in(std::string(capture.begin(), capture.end()));
    ReadCaptureHead(in);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              std::string(capture.begin(), capture.end()));
  }
}

TEST(CaptureHeader, ADamagedHeaderIsRefusedInWords) {
  const std::vector<uint8_t> good = Join(EncodeCaptureHeader(kHeader), kFrame);
  const size_t length = good.size() - kFrame.size();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> damaged = good;
    for (uint8_t b : bytes) damaged.at(at++) = b;
    return damaged;
  };
  const Case cases[] = {
      {"signature only begun", {good.begin(), good.begin() + 5}, "обрезан"},
      {"fixed part cut", {good.begin(), good.begin() + 16}, "обрезан"},
      {"texts cut",
       {good.begin(), good.begin() + std::ptrdiff_t(length - 3)},
       "обрезан (62 из его 65 байт)"},
      {"one signature byte changed", with(1, {'k'}), "его подпись неверна"},
      {"two signature bytes changed", with(6, {'\n', 0}), "его подпись неверна"},
      {"newer version", with(8, {2, 0}), "версии 2, новее, чем читает эта станция (1)"},
      {"version 0", with(8, {0, 0}), "версии 0 не бывает"},
      {"length beyond its texts", with(10, {uint8_t(length + 1), 0}), "не заполняют его длину"},
      {"text beyond its length", with(24, {200}), "не умещаются в его длину"},
      {"offset of 25 hours", with(20, {0x90, 0x5F, 0x01, 0x00}), "смещение от UTC больше 18 часов"},
      {"negative start", with(19, {0x80}), "его начало — не дата"},
  };
  for (const Case& c : cases) {
    const CaptureHead head = ParseCaptureHead(c.bytes);
    ASSERT_TRUE(head.error) << c.what;
    EXPECT_NE(head.error->text().find(c.says), std::string::npos) << c.what << ": " << *head.error;
    EXPECT_EQ(head.header, std::nullopt) << c.what;
  }
}

TEST(CaptureHeader, LongTextsAreCutAtACharacterBoundary) {
  CaptureHeader header = kHeader;
  header.port = std::string(254, 'p') + "ж";  // the two-byte letter would end at byte 256
  const CaptureHead head = ParseCaptureHead(EncodeCaptureHeader(header));
  ASSERT_TRUE(head.header);
  EXPECT_EQ(head.header->port, std::string(254, 'p'));
}

}  // namespace
}  // namespace kalven6
