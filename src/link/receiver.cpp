#include "link/receiver.h"

#include <algorithm>

#include "base/hex.h"
#include "link/packet_fit.h"

namespace kalven6 {

void AppendPacketLine(std::string& out, MessageHeader header, std::span<const uint8_t> payload) {
  // Sized once and filled in place: this runs for every received packet.
  const size_t n = payload.size();
  const size_t head = std::min<size_t>(n, 5);
  const size_t lengthDigits = n >= 100 ? 3 : 2;
  const size_t start = out.size();
  out.resize(start + 13 + lengthDigits + 3 + 2 * head + 1 + 3 * (n - head));
  char* p = out.data() + start;
  *p++ = 'H';
  *p++ = ':';
  for (uint8_t b : header.bytes) p = PutHex2(p, b);
  *p++ = ' ';
  *p++ = 'L';
  *p++ = ':';
  if (lengthDigits == 3) *p++ = char('0' + n / 100);
  *p++ = char('0' + n / 10 % 10);
  *p++ = char('0' + n % 10);
  *p++ = ' ';
  *p++ = 'D';
  *p++ = ':';
  for (uint8_t b : payload.first(head)) p = PutHex2(p, b);
  *p++ = ' ';
  for (uint8_t b : payload.subspan(head)) {
    p = PutHex2(p, b);
    *p++ = ' ';
  }
}

void Receiver::OnRxChar(SerialPort& port, size_t count) {
  // Never more than the port holds, so every read below is filled.
  size_t unread = std::min(count, port.bytesWaiting());
  for (;;) {
    if (hunting_ && !hunt(port, unread)) break;
    if (!RxHeaderPending && heldLeft() + unread >= 4) {
      take(port, unread, RxHeader.bytes);
      RxHeaderPending = true;
      RxPayloadLength = RxHeader.payloadLength();
      if (CheckHeader(RxHeader) == HeaderFit::Damaged) resync({});
      continue;
    }
    if (RxHeaderPending && heldLeft() + unread >= RxPayloadLength) {
      take(port, unread, std::span(payload_).first(RxPayloadLength));
      clearBehind(RxPayloadLength);
      const std::span<const uint8_t> payload(payload_.data(), RxPayloadLength);
      if (!packetHolds(payload)) {
        resync(payload);
        continue;
      }
      dispatch(RxHeader, RxPayloadLength);
      keepForRescan();
      RxHeaderPending = false;
      continue;
    }
    break;
  }
  if (unread != 0) report(RxRemainder{unread});
}

size_t Receiver::bytesWanted() const {
  const size_t step = hunting_ ? huntWants_ : RxHeaderPending ? RxPayloadLength : 4;
  return step > heldLeft() ? step - heldLeft() : 1;
}

void Receiver::DiscardPendingHeader() {
  RxHeaderPending = false;
  hunting_ = false;
  held_.clear();
  heldAt_ = 0;
  last_.clear();
}

void Receiver::take(SerialPort& port, size_t& unread, std::span<uint8_t> out) {
  const size_t fromHeld = std::min(out.size(), heldLeft());
  std::copy_n(held_.begin() + std::ptrdiff_t(heldAt_), fromHeld, out.begin());
  heldAt_ += fromHeld;
  if (heldAt_ == held_.size()) {
    held_.clear();
    heldAt_ = 0;
  }
  const size_t fromPort = out.size() - fromHeld;
  if (fromPort != 0) {
    port.read(out.subspan(fromHeld));
    counters_->RxByteCount += int64_t(fromPort);
    unread -= fromPort;
  }
}

bool Receiver::holdAtLeast(SerialPort& port, size_t& unread, size_t n) {
  if (heldLeft() >= n) return true;
  if (heldLeft() + unread < n) {
    huntWants_ = n;
    return false;
  }
  held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(heldAt_));
  heldAt_ = 0;
  const size_t old = held_.size();
  held_.resize(n);
  port.read(std::span(held_).subspan(old));
  counters_->RxByteCount += int64_t(n - old);
  unread -= n - old;
  return true;
}

bool Receiver::packetHolds(std::span<const uint8_t> payload) {
  current_.assign(RxHeader.bytes.begin(), RxHeader.bytes.end());
  current_.insert(current_.end(), payload.begin(), payload.end());
  if (LookupMessageRow(RxHeader)) return PayloadFits(RxHeader, payload);
  // A message the table lacks keeps the framing, unless one of our headers lies inside it: then
  // it was damage that took the following packets for its payload.
  return !FindPlausibleHeader(current_, 1);
}

void Receiver::keepForRescan() {
  // A packet of a known row starts a new stretch; a message the table lacks joins the stretch
  // before it, since only a known header after it shows the framing held.
  if (LookupMessageRow(RxHeader) || last_.size() + current_.size() > kRescanLimit) {
    last_.swap(current_);
  } else {
    last_.insert(last_.end(), current_.begin(), current_.end());
  }
}

void Receiver::resync(std::span<const uint8_t> payload) {
  // Framed again: the packet before (it may have taken this one's first bytes), this one, then
  // whatever was still held. The packet before stays dispatched, so its first byte is not looked
  // at again.
  std::vector<uint8_t> again;
  again.reserve(last_.size() + 4 + payload.size() + heldLeft());
  again.insert(again.end(), last_.begin(), last_.end());
  again.insert(again.end(), RxHeader.bytes.begin(), RxHeader.bytes.end());
  again.insert(again.end(), payload.begin(), payload.end());
  again.insert(again.end(), held_.begin() + std::ptrdiff_t(heldAt_), held_.end());
  reframed_ = last_.empty() ? 0 : last_.size() - 1;
  skipped_ = last_.empty() ? 1 : 0;
  held_.swap(again);
  heldAt_ = 1;
  last_.clear();
  RxHeaderPending = false;
  hunting_ = true;
}

bool Receiver::hunt(SerialPort& port, size_t& unread) {
  for (;;) {
    if (!holdAtLeast(port, unread, 4)) return false;
    // A header is taken up with its whole packet in view, when the packet fits it.
    MessageHeader candidate;
    std::copy_n(held_.begin() + std::ptrdiff_t(heldAt_), 4, candidate.bytes.begin());
    if (CheckHeader(candidate) == HeaderFit::Fits) {
      const size_t length = candidate.payloadLength();
      if (!holdAtLeast(port, unread, 4 + length)) return false;
      if (PayloadFits(candidate, std::span(held_).subspan(heldAt_ + 4, length))) break;
    }
    ++heldAt_;
    if (reframed_ != 0)
      --reframed_;
    else
      ++skipped_;
  }
  hunting_ = false;
  report(Resync{skipped_});
  return true;
}

void Receiver::DispatchPacket(MessageHeader header, std::span<const uint8_t> payload) {
  const uint8_t length = uint8_t(std::min<size_t>(payload.size(), 255));
  std::copy_n(payload.begin(), length, payload_.begin());
  clearBehind(length);
  dispatch(header, length);
}

void Receiver::clearBehind(uint8_t length) {
  if (payloadUsed_ > length)
    std::fill(payload_.begin() + length, payload_.begin() + payloadUsed_, 0);
  payloadUsed_ = length;
}

void Receiver::dispatch(MessageHeader header, uint8_t length) {
  const std::span<const uint8_t> payload(payload_.data(), length);
  line_.clear();
  AppendPacketLine(line_, header, payload);
  logs_.in.add(line_);

  const std::optional<uint8_t> row = LookupMessageRow(header);
  if (!row) {
    report(UnknownMessage{header.classId(), header.messageId()});
    return;
  }
  const MessageHandler& handler = handlers_[*row];
  if (handler && (!only_ || *only_ == *row)) handler(payload);
  counters_->RxPacketCount += 1;
  counters_->RxPacketTotal += 1.0;
}

void Receiver::report(const ReceiveEvent& event) {
  LogReceiveEvent(logs_, event);
  if (report_) report_(event);
}

}  // namespace kalven6
