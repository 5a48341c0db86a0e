#include "link/capture_header.h"

#include <algorithm>
#include <array>

namespace kalven6 {

namespace {

// A first byte no packet of the module begins with, the name, and a line end that a text-mode
// copy would change.
constexpr std::array<uint8_t, 8> kSignature = {0x89, 'K', '6', 'C', 'A', 'P', '\r', '\n'};
// A lead that agrees with the signature in this many of its bytes is a damaged header; module
// bytes agree in so many places by chance about once in 10^13 captures.
constexpr size_t kSignatureLikeness = 6;
// Bytes up to the texts: signature, version, header length, start, offset.
constexpr size_t kFixedBytes = 24;
// The earliest and latest starts a header may hold: 1970 to the end of year 9999.
constexpr int64_t kLatestStartMs = 253'402'300'799'999;

void Put(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint64_t Get(std::span<const uint8_t> in, size_t at, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value |= uint64_t(in[at + i]) << (8 * i);
  return value;
}

// At most 255 bytes, never ending inside a UTF-8 character.
std::string Cut(const std::string& text) {
  if (text.size() <= 255) return text;
  size_t n = 255;
  while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

CaptureHead Refused(CaptionMessage why) {
  CaptureHead head;
  head.error = CaptionMessage(KALVEN6_CAPTION("Caption", "заголовок записи модуля ")) + why;
  return head;
}

}  // namespace

std::vector<uint8_t> EncodeCaptureHeader(const CaptureHeader& header) {
  const std::string writer = Cut(header.writer);
  const std::string port = Cut(header.port);
  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  Put(out, kCaptureHeaderVersion, 2);
  Put(out, kFixedBytes + 2 + writer.size() + port.size(), 2);
  Put(out, uint64_t(header.start.utcMs), 8);
  Put(out, uint32_t(header.start.utcOffsetS), 4);
  for (const std::string* text : {&writer, &port}) {
    out.push_back(uint8_t(text->size()));
    out.insert(out.end(), text->begin(), text->end());
  }
  return out;
}

CaptureHead ParseCaptureHead(std::span<const uint8_t> lead) {
  const size_t compared = std::min(lead.size(), kSignature.size());
  size_t alike = 0;
  for (size_t i = 0; i < compared; ++i) alike += lead[i] == kSignature[i];
  if (compared < kSignature.size()) {
    // A file shorter than the signature is a cut header only when all it holds is the
    // signature's beginning (and enough of it not to be chance).
    if (compared >= 4 && alike == compared)
      return Refused(KALVEN6_CAPTION("Caption", "обрезан (файл кончается в нём)"));
    return {};
  }
  if (alike < kSignatureLikeness) return {};
  if (alike < kSignature.size())
    return Refused(KALVEN6_CAPTION("Caption", "повреждён: его подпись неверна"));
  if (lead.size() < kFixedBytes)
    return Refused(KALVEN6_CAPTION("Caption", "обрезан (файл кончается в нём)"));

  const uint16_t version = uint16_t(Get(lead, 8, 2));
  if (version > kCaptureHeaderVersion)
    return Refused({KALVEN6_CAPTION("Caption", "версии %1, новее, чем читает эта станция (%2)"),
                    {std::to_string(version), std::to_string(kCaptureHeaderVersion)}});
  if (version == 0) return Refused(KALVEN6_CAPTION("Caption", "повреждён: версии 0 не бывает"));
  const size_t length = size_t(Get(lead, 10, 2));
  if (length > lead.size())
    return Refused({KALVEN6_CAPTION("Caption", "обрезан (%1 из его %2 байт)"),
                    {std::to_string(lead.size()), std::to_string(length)}});

  CaptureHeader header;
  header.start.utcMs = int64_t(Get(lead, 12, 8));
  header.start.utcOffsetS = int32_t(uint32_t(Get(lead, 20, 4)));
  if (header.start.utcMs < 0 || header.start.utcMs > kLatestStartMs)
    return Refused(
        KALVEN6_CAPTION("Caption", "повреждён: его начало — не дата между 1970 и 9999 годами"));
  if (header.start.utcOffsetS > kMaxUtcOffsetS || header.start.utcOffsetS < -kMaxUtcOffsetS)
    return Refused(KALVEN6_CAPTION("Caption", "повреждён: его смещение от UTC больше 18 часов"));
  size_t at = kFixedBytes;
  for (std::string* text : {&header.writer, &header.port}) {
    if (at >= length)
      return Refused(KALVEN6_CAPTION("Caption", "повреждён: его тексты не умещаются в его длину"));
    const size_t n = lead[at++];
    if (at + n > length)
      return Refused(KALVEN6_CAPTION("Caption", "повреждён: его тексты не умещаются в его длину"));
    text->assign(reinterpret_cast<const char*>(lead.data() + at), n);
    at += n;
  }
  if (at != length)
    return Refused(KALVEN6_CAPTION("Caption", "повреждён: его тексты не заполняют его длину"));
  CaptureHead head;
  head.header = std::move(header);
  head.bodyOffset = length;
  return head;
}

CaptureHead ReadCaptureHead(std::istream& capture) {
  const std::istream::pos_type start = capture.tellg();
  std::array<uint8_t, kCaptureHeaderMaxBytes> lead;
  capture.read(reinterpret_cast<char*>(lead.data()), std::streamsize(lead.size()));
  const size_t got = size_t(capture.gcount());
  if (capture.bad()) {
    CaptureHead head;
    head.error = KALVEN6_CAPTION("Caption", "запись модуля не читается");
    return head;
  }
  CaptureHead head = ParseCaptureHead(std::span(lead.data(), got));
  capture.clear();
  capture.seekg(start + std::streamoff(head.bodyOffset));
  return head;
}

}  // namespace kalven6
