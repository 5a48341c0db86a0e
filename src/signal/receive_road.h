// The road of a sample frame from the module's bytes into the series sink, put together once: a
// framer whose attribute value event runs the sample pipeline with a time label, and whose events
// (the pipeline's and the framer's) go to the logs. The live station feeds it from the module
// port; a recorded capture reaches the same road through a capture-reading port (CapturePort),
// in the window's replay and in the replay tool alike.
//
// Live, samples are labelled with the time of day of the clock the road is given and the packets
// are counted in the module line's counters. While a recording is fed, samples are labelled with
// the recording's own time, 125 ms per attribute value event from its start (00:00:00.000 when
// unknown), the packets are counted apart, and only the attribute value event reaches its
// handler: replayed module responses and events send no commands and mark no link lost. A
// capture's time marks and the starts of a night's later captures move the recording's time on
// to when its bytes truly came, and the silence before them becomes a gap of its true length.
#pragma once

#include <optional>

#include "base/clock.h"
#include "base/local_instant.h"
#include "link/log_store.h"
#include "link/receive_counters.h"
#include "link/receive_events.h"
#include "link/receiver.h"
#include "signal/frame_events.h"
#include "signal/recording_clock.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

class ReceiveRoad {
 public:
  // The road reports the pipeline's events: one road per pipeline.
  ReceiveRoad(StationLogs& logs, SamplePipeline& pipeline);
  ReceiveRoad(const ReceiveRoad&) = delete;
  ReceiveRoad& operator=(const ReceiveRoad&) = delete;

  Receiver& receiver() { return receiver_; }
  // The module line's counters; they stay the line's while a recording is fed.
  ReceiveCounters& counters() { return counters_; }
  const ReceiveCounters& counters() const { return counters_; }
  // Live: the clock whose time of day labels the samples (none: 00:00:00.000).
  void setClock(const Clock* clock) { liveClock_ = clock ? clock : &midnight_; }
  // The clock the labels come from now.
  const Clock& clock() const { return recording_ ? recordingClock_ : *liveClock_; }

  // A recording is fed from now on: the framing and the frame sequence start afresh, the
  // recording's time starts at `start` (00:00:00.000 when unknown) and its counters at zero.
  void BeginRecording(std::optional<LocalInstant> start = std::nullopt);
  // The recording's bytes from here on arrived at `utcMs` (a time mark of its capture). When that
  // is later than the stream's rate puts its next frame, the recording's time goes on from there
  // at that frame and the sink hears of the silence before it.
  void NoteArrival(int64_t utcMs);
  // The night's next capture is fed from here on, recorded from `start` when that is known: the
  // framing and the frame sequence start afresh, and its start counts as an arrival.
  void NextCapture(std::optional<LocalInstant> start);
  // Back to the module line: its clock, counters and handlers; the framing and the frame sequence
  // start afresh, so nothing of the recording joins the line's bytes.
  void EndRecording();
  bool feedsRecording() const { return recording_; }
  // The counters of the recording being fed (or of the last one).
  ReceiveCounters& recordingCounters() { return recordingCounters_; }

  // Also hands each event, after it was logged, to these (none: nobody).
  void setEventReports(FrameEventFn frames, ReceiveEventFn receive);

 private:
  // A noted arrival reaches the frame it stands before.
  void TakeArrival();

  StationLogs& logs_;
  ReceiveCounters counters_;
  ReceiveCounters recordingCounters_;
  Receiver receiver_;
  ManualClock midnight_;
  const Clock* liveClock_ = &midnight_;
  RecordingClock recordingClock_;
  std::optional<int64_t> arrival_;  // the latest arrival noted before the next frame
  bool recording_ = false;
  FrameEventFn frameReport_;
  SamplePipeline& pipeline_;
};

}  // namespace kalven6
