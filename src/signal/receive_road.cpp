/*
 * Joins the framer to the sample pipeline and switches both between the live line and a fed
 * recording. The handler bound here first takes any noted arrival, then processes the frame under
 * the current clock. BeginRecording and EndRecording are the two ends of a replay, with
 * NoteArrival and NextCapture in between.
 */
#include "signal/receive_road.h"

#include <utility>

#include "link/message_table.h"

namespace kalven6 {

ReceiveRoad::ReceiveRoad(StationLogs& logs, SamplePipeline& pipeline)
    : logs_(logs), receiver_(counters_, logs), pipeline_(pipeline) {
  pipeline.setEventReport([this](const FrameEvent& event) {
    logs_.LogEvent(StatusLine(event));
    if (frameReport_) frameReport_(event);
  });
  receiver_.Bind(RowEvtAttclientAttributeValue, [this, &pipeline](std::span<const uint8_t> p) {
    if (arrival_) TakeArrival();
    pipeline.ProcessSampleFrame(p, clock().timeOfDayMs());
    // Advanced after the frame is processed, so a recording's first frame is labelled with the
    // start itself and the second 125 ms later.
    if (recording_) recordingClock_.NextFrame();
  });
}

void ReceiveRoad::BeginRecording(std::optional<LocalInstant> start) {
  recording_ = true;
  recordingClock_ = start ? RecordingClock(*start) : RecordingClock();
  arrival_.reset();
  pipeline_.BeginStream();
  recordingCounters_ = ReceiveCounters();
  receiver_.DiscardPendingHeader();
  receiver_.setCounters(recordingCounters_);
  receiver_.DispatchOnly(RowEvtAttclientAttributeValue);
}

void ReceiveRoad::NoteArrival(int64_t utcMs) {
  if (recording_) arrival_ = utcMs;
}

void ReceiveRoad::NextCapture(std::optional<LocalInstant> start) {
  pipeline_.BeginStream();
  receiver_.DiscardPendingHeader();
  if (start) NoteArrival(start->utcMs);
}

void ReceiveRoad::TakeArrival() {
  const int64_t at = *std::exchange(arrival_, std::nullopt);
  // Bytes that came early (a burst after a stall of the line) keep the stream's rate: the
  // recording's time never runs back.
  const int64_t silentMs = at - recordingClock_.wallMs();
  // With a start at 0 and 80 frames gone, the clock reads 10,000 ms: an arrival at 12,500 restarts
  // it there after 2,500 ms of silence, while one at 9,000 gives -1,000 and changes nothing.
  if (silentMs <= 0) return;
  const LocalInstant resumed{at, recordingClock_.start().utcOffsetS};
  recordingClock_ = RecordingClock(resumed);
  pipeline_.NoteSilence(resumed, silentMs);
}

void ReceiveRoad::EndRecording() {
  recording_ = false;
  arrival_.reset();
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
