#include "signal/capture_replay.h"

#include "link/capture_port.h"

namespace kalven6 {

CaptureReplay::CaptureReplay(SeriesSink& sink, std::function<void(const std::string&)> status,
                             std::optional<LocalInstant> start)
    : status_(std::move(status)) {
  pipeline_.setSeriesSink(&sink);
  road_.BeginRecording(start);
  // A resynchronisation shows in the IN log only, as it does live.
  road_.setEventReports([this](const FrameEvent& event) { status_(StatusLine(event)); },
                        [this](const ReceiveEvent& event) {
                          if (!std::holds_alternative<Resync>(event))
                            status_(ReceiveEventLine(event));
                        });
}

std::optional<std::string> CaptureReplay::Run(std::istream& capture) {
  CapturePort port(capture);
  const uint64_t bytesBefore = counts_.bytes;
  int32_t seen = count_.GlobalDataLen;
  auto countSamples = [&] {
    // GlobalDataLen counts modulo 2^32; the difference of two readings is exact.
    counts_.samples += int64_t(uint32_t(count_.GlobalDataLen) - uint32_t(seen));
    seen = count_.GlobalDataLen;
  };
  while (port.FeedPacket(road_.receiver())) {
    ++counts_.packets;
    countSamples();
  }
  // A capture that ends inside a packet leaves a remainder, as a port read would.
  countSamples();
  counts_.bytes = bytesBefore + port.bytesRead();
  if (port.readFailed()) return std::string("the capture could not be read to its end");
  return std::nullopt;
}

}  // namespace kalven6
