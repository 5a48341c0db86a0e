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
    Hand(receiver, length);
    return header;
  }
  done_ = true;
  if (!readFailed() && bytesWaiting() != 0) Hand(receiver, bytesWaiting());
  return std::nullopt;
}

void CapturePort::Hand(Receiver& receiver, size_t n) {
  handed_ += n;
  std::deque<TimeMark>& marks = body_.marks();
  while (!marks.empty() && marks.front().moduleBytes < handed_) {
    if (markReport_) markReport_(marks.front().utcMs);
    marks.pop_front();
  }
  receiver.OnRxChar(*this, n);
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
  body_.Read(buffer_, std::max(n - buffer_.size(), kReadChunk));
}

}  // namespace kalven6
