// ProcessSampleFrame: the handler of the attribute value event. It decodes the sample frame and
// runs each of its two samples through the chain (linearization, 16-sample delay, filter bank,
// movement detector, REM indicator), writing one value per series into the series sink; then it
// turns the orientation arrow, checks the frame sequence and counts the samples in GlobalDataLen.
// All its state lives for the whole run and is never reset.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/receiver.h"
#include "orientation/orientation_sink.h"
#include "shell/clock.h"
#include "shell/station_state.h"
#include "signal/delay_line.h"
#include "signal/filter_bank.h"
#include "signal/motion_detector.h"
#include "signal/sample_frame.h"
#include "signal/series_sink.h"
#include "signal/signal_settings.h"

namespace kalven6 {

// Takes one status line ("SyncError 0A 0C (14:03:27.512)").
using StatusLineFn = std::function<void(std::string line)>;

class SamplePipeline {
 public:
  // Reads GlobalDataLen and the linearization table from `state`.
  explicit SamplePipeline(StationState& state);

  // Null sinks (the default) drop what they would get.
  void setSeriesSink(SeriesSink* sink);
  void setOrientationSink(OrientationSink* sink);
  void setStatusLine(StatusLineFn statusLine) { statusLine_ = std::move(statusLine); }
  // Time of day for the Series16 labels and the status lines; without one it reads 00:00:00.000.
  void setClock(const Clock* clock);

  SignalSettings& settings() { return settings_; }
  // The filter instances, shared with the re-filtering commands.
  FilterBank& filters() { return filters_; }
  const MotionDetector& detector() const { return detector_; }
  int32_t lastFrameSeq() const { return LastFrameSeq; }

  // `parameters`: the event's parameter bytes (the frame is bytes 5 to 21).
  void ProcessSampleFrame(std::span<const uint8_t> parameters);

 private:
  void ProcessSample(const Sample& sample, int32_t n0, int32_t label);
  void LogStatus(std::string line, int32_t msOfDay) const;

  StationState& state_;
  SeriesSink* series_;
  OrientationSink* orientation_;
  const Clock* clock_;
  StatusLineFn statusLine_;
  SignalSettings settings_;

  FilterBank filters_;
  ProximityDelay delay_;
  MotionDetector detector_;
  double LowPassLevel = 0.0;
  int32_t LastFrameSeq = 0;
};

// Binds the attribute value event of `receiver` to the pipeline.
void BindSamplePipeline(Receiver& receiver, SamplePipeline& pipeline);

}  // namespace kalven6
