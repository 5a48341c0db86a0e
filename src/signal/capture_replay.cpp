#include "signal/capture_replay.h"

#include "signal/capture_list.h"

namespace kalven6 {

CaptureReplay::CaptureReplay(SeriesSink& sink, std::function<void(const std::string&)> status,
                             std::optional<LocalInstant> start)
    : status_(std::move(status)), start_(start) {
  pipeline_.setSeriesSink(&sink);
  // A resynchronisation shows in the IN log only, as it does live.
  road_.setEventReports([this](const FrameEvent& event) { status_(StatusLine(event)); },
                        [this](const ReceiveEvent& event) {
                          if (!std::holds_alternative<Resync>(event))
                            status_(ReceiveEventLine(event));
                        });
}

std::optional<CaptionMessage> CaptureReplay::Run(std::istream& capture) {
  std::vector<CaptureInput> one(1);
  one[0].body = &capture;
  one[0].start = start_;
  return Run(std::move(one));
}

std::optional<CaptionMessage> CaptureReplay::Run(std::vector<CaptureInput> captures) {
  CaptureListFeed feed(std::move(captures), road_);
  const uint64_t bytesBefore = counts_.bytes;
  int32_t seen = count_.GlobalDataLen;
  auto countSamples = [&] {
    // GlobalDataLen counts modulo 2^32; the difference of two readings is exact.
    counts_.samples += int64_t(uint32_t(count_.GlobalDataLen) - uint32_t(seen));
    seen = count_.GlobalDataLen;
  };
  while (feed.FeedPacket()) {
    ++counts_.packets;
    countSamples();
  }
  // A capture that ends inside a packet leaves a remainder, as a port read would.
  countSamples();
  counts_.bytes = bytesBefore + feed.bytesRead();
  return feed.failure();
}

}  // namespace kalven6
