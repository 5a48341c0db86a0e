#include "signal/capture_replay.h"

#include "link/capture_stream.h"

namespace kalven6 {

namespace {

constexpr char kNotFound[] = "ERROR: Message not found:";

}  // namespace

CaptureReplay::CaptureReplay(SeriesSink& sink, std::function<void(const std::string&)> status)
    : status_(std::move(status)) {
  pipeline_.setSeriesSink(&sink);
}

void CaptureReplay::PassOnStatus() {
  for (size_t i = 0; i < logs_.status.size(); ++i) status_(logs_.status.line(i));
  logs_.status.clear();
  if (logs_.in.size() != 0 && logs_.in.last().starts_with(kNotFound)) {
    std::string line = logs_.in.last();
    while (!line.empty() && line.back() == '\n') line.pop_back();
    status_(line);
    logs_.in.clear();
  }
}

std::optional<std::string> CaptureReplay::Run(std::istream& capture) {
  CaptureStream stream(capture);
  const uint64_t bytesBefore = counts_.bytes;
  int32_t seen = count_.GlobalDataLen;
  auto countSamples = [&] {
    // GlobalDataLen counts modulo 2^32; the difference of two readings is exact.
    counts_.samples += int64_t(uint32_t(count_.GlobalDataLen) - uint32_t(seen));
    seen = count_.GlobalDataLen;
  };
  while (stream.FeedPacket(road_.receiver())) {
    ++counts_.packets;
    countSamples();
    PassOnStatus();
  }
  // A capture that ends inside a packet leaves a remainder, as a port read would.
  countSamples();
  PassOnStatus();
  counts_.bytes = bytesBefore + stream.bytesRead();
  if (stream.readFailed()) return std::string("the capture could not be read to its end");
  return std::nullopt;
}

}  // namespace kalven6
