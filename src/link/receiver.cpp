#include "link/receiver.h"

#include <algorithm>

#include "base/hex.h"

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
    if (!RxHeaderPending && unread >= 4) {
      port.read(RxHeader.bytes);
      counters_.RxByteCount += 4;
      unread -= 4;
      RxHeaderPending = true;
      RxPayloadLength = RxHeader.payloadLength();
      continue;
    }
    if (RxHeaderPending && unread >= RxPayloadLength) {
      port.read(std::span(payload_).first(RxPayloadLength));
      // Nothing of an earlier, longer packet stays behind the current payload.
      if (payloadUsed_ > RxPayloadLength)
        std::fill(payload_.begin() + RxPayloadLength, payload_.begin() + payloadUsed_, 0);
      payloadUsed_ = RxPayloadLength;
      counters_.RxByteCount += RxPayloadLength;
      unread -= RxPayloadLength;
      dispatch();
      RxHeaderPending = false;
      continue;
    }
    break;
  }
  if (unread != 0) {
    std::string line = "Ostatok RX: ";
    AppendDecimal(line, unread);
    logs_.LogEvent(std::move(line));
  }
}

void Receiver::dispatch() {
  const std::span<const uint8_t> payload(payload_.data(), RxPayloadLength);
  line_.clear();
  AppendPacketLine(line_, RxHeader, payload);
  logs_.in.add(line_);

  const std::optional<uint8_t> row = LookupMessageRow(RxHeader);
  if (!row) {
    std::string miss = "ERROR: Message not found:";
    AppendDecimal(miss, RxHeader.classId());
    miss.push_back(':');
    AppendDecimal(miss, RxHeader.messageId());
    miss.push_back('\n');
    logs_.in.addUnchecked(std::move(miss));
    return;
  }
  if (const MessageHandler& handler = handlers_[*row]) handler(payload);
  counters_.RxPacketCount += 1;
  counters_.RxPacketTotal += 1.0;
}

}  // namespace kalven6
