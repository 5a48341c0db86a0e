// The capture header: written by the station, read back by every replay, and a capture without
// one (older recordings) read as module bytes from its first byte.
#include "link/capture_header.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/capture_parts.h"

namespace kalven6 {
namespace {

const CaptureHeader kHeader{
    {1'797'456'600'000, 3600}, "KALVEN6 v.2019.01.10 (16Hz)", "/dev/ttyACM0", "Europe/Berlin"};
// A frame event of the module, as an older capture begins.
const std::vector<uint8_t> kFrame = {0x80, 0x16, 0x04, 0x05, 0x01, 0x02, 0x03};

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CaptureHeader, SplitsHeaderAndBodyAsWrittenAndLeavesTheStreamAtTheBody) {
  const std::vector<uint8_t> header = EncodeCaptureHeader(kHeader);
  EXPECT_EQ(header.size(), 27u + 27u + 12u + 13u);
  const std::vector<uint8_t> capture = Join(header, kFrame);
  const CaptureHead head = ParseCaptureHead(capture);
  EXPECT_EQ(head.error, std::nullopt);
  EXPECT_EQ(head.header, kHeader);
  EXPECT_EQ(head.bodyOffset, header.size());

  EXPECT_TRUE(head.timeMarks);

  std::istringstream in(std::string(capture.begin(), capture.end()));
  const CaptureHead read = ReadCaptureHead(in);
  EXPECT_EQ(read.header, kHeader);
  EXPECT_TRUE(read.lead.empty());  // nothing of the body is read with a header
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
    // Whatever was read in telling is handed back: a pipe cannot be sought back.
    std::istringstream in(std::string(capture.begin(), capture.end()));
    const CaptureHead read = ReadCaptureHead(in);
    EXPECT_EQ(std::string(read.lead.begin(), read.lead.end()) +
                  std::string(std::istreambuf_iterator<char>(in), {}),
              std::string(capture.begin(), capture.end()));
  }
}

// A header of version 1 (before the zone and the time marks were kept) reads as it always did:
// without a zone, its body the module's bytes.
TEST(CaptureHeader, AVersionOneHeaderReadsWithoutAZoneOrTimeMarks) {
  CaptureHeader unzoned = kHeader;
  unzoned.zone.clear();
  const std::vector<uint8_t> header = testing::EncodeVersionOneHeader(kHeader);
  const CaptureHead head = ParseCaptureHead(Join(header, kFrame));
  EXPECT_EQ(head.error, std::nullopt);
  EXPECT_EQ(head.header, unzoned);
  EXPECT_EQ(head.bodyOffset, header.size());
  EXPECT_FALSE(head.timeMarks);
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
       "обрезан (76 из его 79 байт)"},
      {"one signature byte changed", with(1, {'k'}), "его подпись неверна"},
      {"two signature bytes changed", with(6, {'\n', 0}), "его подпись неверна"},
      {"newer version", with(8, {3, 0}), "версии 3, новее, чем читает эта станция (2)"},
      {"version 0", with(8, {0, 0}), "версии 0 не бывает"},
      {"length beyond its texts", with(10, {uint8_t(length + 1), 0}), "не заполняют его длину"},
      {"text beyond its length", with(24, {200}), "не умещаются в его длину"},
      {"offset of 25 hours", with(20, {0x90, 0x5F, 0x01, 0x00}), "смещение от UTC больше 18 часов"},
      {"negative start", with(19, {0x80}), "его начало — не дата"},
      // 9999-12-31T23:59:59.999Z at +01:00 would read 10000-01-01 on the axis.
      {"start past 9999 in its local time",
       with(12, {0xFF, 0xDB, 0x1F, 0xD2, 0x77, 0xE6, 0x00, 0x00, 0x10, 0x0E, 0x00, 0x00}),
       "его начало — не дата между 1970 и 9999 годами по его местному времени"},
      {"offset of +01:00:37", with(20, {0x35, 0x0E, 0x00, 0x00}),
       "смещение от UTC — не целое число минут"},
  };
  for (const Case& c : cases) {
    const CaptureHead head = ParseCaptureHead(c.bytes);
    ASSERT_TRUE(head.error) << c.what;
    EXPECT_NE(head.error->text().find(c.says), std::string::npos) << c.what << ": " << *head.error;
    EXPECT_EQ(head.header, std::nullopt) << c.what;
    std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(ReadCaptureHead(in).error, head.error) << c.what;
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
