#include "link/capture_header.h"

#include <algorithm>
#include <array>

#include "base/refusing_reader.h"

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

// How many of the first bytes of `lead` agree with the signature.
size_t Likeness(std::span<const uint8_t> lead) {
  size_t alike = 0;
  for (size_t i = 0; i < std::min(lead.size(), kSignature.size()); ++i)
    alike += lead[i] == kSignature[i];
  return alike;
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
  const std::string zone = Cut(header.zone);
  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  Put(out, kCaptureHeaderVersion, 2);
  Put(out, kFixedBytes + 3 + writer.size() + port.size() + zone.size(), 2);
  Put(out, uint64_t(header.start.utcMs), 8);
  Put(out, uint32_t(header.start.utcOffsetS), 4);
  for (const std::string* text : {&writer, &port, &zone}) {
    out.push_back(uint8_t(text->size()));
    out.insert(out.end(), text->begin(), text->end());
  }
  return out;
}

CaptureHead ParseCaptureHead(std::span<const uint8_t> lead) {
  const size_t compared = std::min(lead.size(), kSignature.size());
  const size_t alike = Likeness(lead);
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
  if (const std::optional<CaptionMessage> fault = LocalInstantFault(header.start))
    return Refused(CaptionMessage(KALVEN6_CAPTION("Caption", "повреждён: ")) + *fault);
  size_t at = kFixedBytes;
  std::vector<std::string*> texts = {&header.writer, &header.port};
  if (version >= 2) texts.push_back(&header.zone);
  for (std::string* text : texts) {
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
  head.timeMarks = version >= 2;
  return head;
}

namespace {

// The signature first; a header's fixed part and texts only when it is one, and never beyond the
// length it gives, so nothing of the body is read but what a capture without a header begins
// with.
CaptureHead ReadHead(std::istream& capture) {
  std::array<uint8_t, kCaptureHeaderMaxBytes> lead;
  size_t got = 0;
  const auto fillTo = [&](size_t size) {
    if (got >= size || !capture) return;
    capture.read(reinterpret_cast<char*>(lead.data() + got), std::streamsize(size - got));
    got += size_t(capture.gcount());
  };
  fillTo(kSignature.size());
  if (got == kSignature.size() && Likeness(std::span(lead.data(), got)) >= kSignatureLikeness) {
    fillTo(kFixedBytes);
    if (got == kFixedBytes)
      fillTo(std::clamp(size_t(Get(lead, 10, 2)), kFixedBytes, kCaptureHeaderMaxBytes));
  }
  if (capture.bad()) {
    CaptureHead head;
    head.error = KALVEN6_CAPTION("Caption", "запись модуля не читается");
    return head;
  }
  CaptureHead head = ParseCaptureHead(std::span(lead.data(), got));
  if (!head.error)
    head.lead.assign(lead.begin() + std::ptrdiff_t(head.bodyOffset),
                     lead.begin() + std::ptrdiff_t(got));
  return head;
}

}  // namespace

CaptureHead ReadCaptureHead(std::istream& capture) {
  CaptionMessage error;
  CaptureHead head = RefusingExceptions([&] { return ReadHead(capture); }, error);
  if (!error.empty())
    head.error = CaptionMessage(KALVEN6_CAPTION("Caption", "заголовок записи модуля: ")) + error;
  return head;
}

}  // namespace kalven6
