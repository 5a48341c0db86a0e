#include "link/capture_port.h"

#include <algorithm>
#include <cstring>

namespace kalven6 {

namespace {

constexpr size_t kReadChunk = 1 << 16;
constexpr size_t kHeaderSize = 4;

}  // namespace

std::optional<MessageHeader> CapturePort::FeedPacket(Receiver& receiver) {
  if (done_) return std::nullopt;
  // A receiver hunting for a header after damage is handed what it asks for, byte by byte if
  // need be; otherwise the next whole packet, as the header at hand announces it.
  MessageHeader header;
  size_t length = receiver.bytesWanted();
  if (receiver.waitsForHeader()) {
    Fill(kHeaderSize);
    if (bytesWaiting() >= kHeaderSize) {
      std::memcpy(header.bytes.data(), buffer_.data() + at_, kHeaderSize);
      length = kHeaderSize + header.payloadLength();
    }
  }
  Fill(length);
  if (bytesWaiting() >= length) {
    receiver.OnRxChar(*this, length);
    return header;
  }
  done_ = true;
  if (!readFailed_ && bytesWaiting() != 0) receiver.OnRxChar(*this, bytesWaiting());
  return std::nullopt;
}

size_t CapturePort::read(std::span<uint8_t> bytes) {
  const size_t n = peek(bytes);
  at_ += n;
  return n;
}

size_t CapturePort::peek(std::span<uint8_t> bytes) {
  const size_t n = std::min(bytes.size(), bytesWaiting());
  std::memcpy(bytes.data(), buffer_.data() + at_, n);
  return n;
}

void CapturePort::Fill(size_t n) {
  if (bytesWaiting() >= n) return;
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(at_));
  at_ = 0;
  while (buffer_.size() < n && in_) {
    const size_t old = buffer_.size();
    buffer_.resize(old + kReadChunk);
    in_.read(reinterpret_cast<char*>(buffer_.data() + old), std::streamsize(kReadChunk));
    buffer_.resize(old + size_t(in_.gcount()));
    bytesRead_ += uint64_t(in_.gcount());
  }
  // A read error is not the end of the capture.
  if (in_.bad()) readFailed_ = true;
}

}  // namespace kalven6
