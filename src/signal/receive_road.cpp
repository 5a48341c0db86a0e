#include "signal/receive_road.h"

#include "link/message_table.h"

namespace kalven6 {

ReceiveRoad::ReceiveRoad(StationLogs& logs, SamplePipeline& pipeline)
    : logs_(logs), receiver_(counters_, logs), pipeline_(pipeline) {
  pipeline.setEventReport([this](const FrameEvent& event) {
    logs_.LogEvent(StatusLine(event));
    if (frameReport_) frameReport_(event);
  });
  receiver_.Bind(RowEvtAttclientAttributeValue, [this, &pipeline](std::span<const uint8_t> p) {
    pipeline.ProcessSampleFrame(p, clock().timeOfDayMs());
    if (recording_) recordingClock_.NextFrame();
  });
}

void ReceiveRoad::BeginRecording(std::optional<LocalInstant> start) {
  recording_ = true;
  recordingClock_ = start ? RecordingClock(*start) : RecordingClock();
  pipeline_.BeginStream();
  recordingCounters_ = ReceiveCounters();
  receiver_.DiscardPendingHeader();
  receiver_.setCounters(recordingCounters_);
  receiver_.DispatchOnly(RowEvtAttclientAttributeValue);
}

void ReceiveRoad::EndRecording() {
  recording_ = false;
  pipeline_.BeginStream();
  receiver_.DiscardPendingHeader();
  receiver_.setCounters(counters_);
  receiver_.DispatchOnly(std::nullopt);
}

void ReceiveRoad::setEventReports(FrameEventFn frames, ReceiveEventFn receive) {
  frameReport_ = std::move(frames);
  receiver_.setEventReport(std::move(receive));
}

}  // namespace kalven6
