#include "signal/capture_replay.h"

#include "link/capture_stream.h"
#include "link/log_store.h"
#include "link/message_table.h"
#include "link/receiver.h"
#include "shell/clock.h"
#include "signal/linearize.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

namespace {

constexpr int32_t kFrameMs = 125;
constexpr char kNotFound[] = "ERROR: Message not found:";

}  // namespace

ReplayCounts ReplayCapture(std::istream& capture, SeriesSink& sink,
                           const std::function<void(const std::string&)>& status) {
  StationState state;
  StationLogs logs;
  Receiver receiver(state, logs);
  SetUpLinTable(state.linTable);
  ManualClock clock;
  SamplePipeline pipeline(state);
  pipeline.setClock(&clock);
  pipeline.setSeriesSink(&sink);
  pipeline.setStatusLine([&logs](std::string line) { logs.LogEvent(std::move(line)); });
  BindSamplePipeline(receiver, pipeline);

  CaptureStream stream(capture);
  ReplayCounts counts;
  auto passOnStatus = [&] {
    for (size_t i = 0; i < logs.status.size(); ++i) status(logs.status.line(i));
    logs.status.clear();
    if (logs.in.size() != 0 && logs.in.last().starts_with(kNotFound)) {
      std::string line = logs.in.last();
      while (!line.empty() && line.back() == '\n') line.pop_back();
      status(line);
      logs.in.clear();
    }
  };
  while (const std::optional<MessageHeader> header = stream.FeedPacket(receiver)) {
    // No throughput ticks run here: the per-tick counters are dropped so a long capture cannot
    // overflow them.
    state.RxByteCount = 0;
    state.RxPacketCount = 0;
    ++counts.packets;
    passOnStatus();
    if (LookupMessageRow(*header) == RowEvtAttclientAttributeValue) clock.advance(kFrameMs);
  }
  // A capture that ends inside a packet leaves a remainder, as a port read would.
  passOnStatus();
  counts.bytes = stream.bytesRead();
  counts.samples = state.GlobalDataLen;
  return counts;
}

}  // namespace kalven6
