// The capture reader: splits off the capture's header (or refuses a damaged one), then cuts the
// body into whole packets for the receiver (or, while the receiver
// hunts for a header after damage, into the bytes it asks for) and hands what is left at its end
// over once (what the receiver cannot frame stays behind as a remainder). Every byte is read, and
// none is taken twice.
#include <sstream>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "link/capture_header.h"
#include "link/capture_port.h"

using namespace kalven6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream capture(std::string(reinterpret_cast<const char*>(data), size));
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver(counters, logs);
  const CaptureHead head = ReadCaptureHead(capture);
  if (head.error) {
    fuzz::Require(!head.header && !head.error->empty(), "a refused header says why");
    return 0;
  }
  fuzz::Require(head.bodyOffset <= size && (head.bodyOffset == 0) == !head.header,
                "a header lies within the capture");
  CapturePort stream(capture, head.timeMarks, head.lead);
  size_t calls = 0;
  while (stream.FeedPacket(receiver)) fuzz::Require(++calls <= size, "every call takes a byte");
  fuzz::Require(stream.done() && !stream.FeedPacket(receiver), "the end stays the end");
  fuzz::Require(stream.bytesRead() == size - head.bodyOffset, "the whole body is read");
  fuzz::Require(uint64_t(counters.RxByteCount) <= size, "no byte is taken twice");
  fuzz::RequireLogsBounded(logs);
  return 0;
}
