// The capture reader: cuts a capture into whole packets for the receiver and hands what is left
// at its end over once. Every byte is handed over exactly once, in order.
#include <sstream>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "link/capture_stream.h"

using namespace kalven6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream capture(std::string(reinterpret_cast<const char*>(data), size));
  StationState state;
  StationLogs logs;
  Receiver receiver(state, logs);
  CaptureStream stream(capture);
  size_t packetBytes = 0;
  while (const std::optional<MessageHeader> header = stream.FeedPacket(receiver))
    packetBytes += 4 + header->payloadLength();
  fuzz::Require(stream.done() && !stream.FeedPacket(receiver), "the end stays the end");
  fuzz::Require(stream.bytesRead() == size, "the whole capture is read");
  fuzz::Require(uint64_t(state.RxByteCount) == packetBytes + (receiver.headerPending() ? 4 : 0),
                "whole packets and at most a pending header are taken");
  fuzz::Require(size - packetBytes < (receiver.headerPending() ? 4 + 255 : 4),
                "less than a packet is left over");
  return 0;
}
