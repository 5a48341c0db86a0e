// ProcessSampleFrame: the handler of the attribute value event. It decodes the sample frame and
// runs each of its two samples through the chain (linearization, 16-sample delay, filter bank,
// movement detector, REM indicator), writing one value per series into the series sink; then it
// turns the orientation arrow and checks the frame sequence (a break goes to the series sink before
// the frame's samples and is reported as an event after them; a stream's first frame numbered
// other than 1 is reported only) and counts the samples in GlobalDataLen. Its state lives for the
// whole run, unless a night that replaces the chart restarts it.
#pragma once

#include <cstdint>
#include <span>

#include "base/orientation_sink.h"
#include "base/sample_count.h"
#include "base/series_sink.h"
#include "signal/delay_line.h"
#include "signal/filter_bank.h"
#include "signal/frame_events.h"
#include "signal/lin_table.h"
#include "signal/motion_detector.h"
#include "signal/sample_frame.h"
#include "signal/signal_settings.h"

namespace kalven6 {

class SamplePipeline {
 public:
  // Counts the samples in `count` (GlobalDataLen); builds the linearization table.
  explicit SamplePipeline(SampleCount& count);

  // Null sinks (the default) drop what they would get.
  void setSeriesSink(SeriesSink* sink);
  void setOrientationSink(OrientationSink* sink);
  // Who hears of sequence breaks and short frames (none: nobody), in the order they arise.
  void setEventReport(FrameEventFn report) { report_ = std::move(report); }

  SignalSettings& settings() { return settings_; }
  // The filter instances, shared with the re-filtering commands.
  FilterBank& filters() { return filters_; }
  const MotionDetector& detector() const { return detector_; }
  int32_t lastFrameSeq() const { return LastFrameSeq; }
  // A new stream of frames begins (start-up, a replay, back to the module line): its first frame
  // follows no frame, so it is no break in the sequence (only reported when it is not frame 1).
  void BeginStream() { frameSeen_ = false; }
  // A recorded night takes the chart's place: the chain starts afresh, as the replay tool's does,
  // so its series are the recording's own and nothing of the data before carries into them.
  void Restart();
  // A replayed recording's frames that come next arrived `silentMs` after the stream's rate puts
  // them, at `at`: a new stream, and the sink told (SeriesSink::NoteSilence).
  void NoteSilence(const LocalInstant& at, int64_t silentMs);

  const LinTable& linTable() const { return LinTable_; }

  // `parameters`: the event's parameter bytes (the frame is bytes 5 to 21); `msOfDay`: the time
  // of day that labels the frame's samples and its events.
  void ProcessSampleFrame(std::span<const uint8_t> parameters, int32_t msOfDay);

 private:
  void ProcessSample(const Sample& sample, int32_t n0, int32_t label);
  void Report(const FrameEvent& event) const;

  SampleCount& count_;
  SeriesSink* series_;
  OrientationSink* orientation_;
  FrameEventFn report_;
  SignalSettings settings_;
  LinTable LinTable_;

  FilterBank filters_;
  ProximityDelay delay_;
  MotionDetector detector_;
  double LowPassLevel = 0.0;
  int32_t LastFrameSeq = 0;
  bool frameSeen_ = false;
};

}  // namespace kalven6
