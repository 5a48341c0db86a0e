// The road of a sample frame from the module's bytes into the series sink, put together here once
// for the live station, the window's replay of a capture and the replay tool: a framer with
// receive counters of its own, whose attribute value event runs the sample pipeline with a time
// label, and whose status lines (the pipeline's and the framer's) go to the status log.
//
// A live road labels samples with the time of day of the clock it is given. A recording's road
// labels them with the recording's own time, 125 ms per attribute value event from 00:00:00.000,
// and binds nothing else: replayed module responses and events send no commands and mark no
// link lost.
#pragma once

#include <functional>
#include <string>

#include "base/clock.h"
#include "link/log_store.h"
#include "link/receive_counters.h"
#include "link/receiver.h"
#include "signal/recording_clock.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

class ReceiveRoad {
 public:
  enum class Time { Live, Recording };
  // Also sees each status line of the pipeline, right after the samples it concerns (the chart
  // keeps the breaks in the frame sequence).
  using StatusTap = std::function<void(const std::string& line)>;

  ReceiveRoad(StationLogs& logs, SamplePipeline& pipeline, Time time, StatusTap tap = {});
  ReceiveRoad(const ReceiveRoad&) = delete;
  ReceiveRoad& operator=(const ReceiveRoad&) = delete;

  Receiver& receiver() { return receiver_; }
  ReceiveCounters& counters() { return counters_; }
  const ReceiveCounters& counters() const { return counters_; }
  // Live: the clock whose time of day labels the samples (none: 00:00:00.000).
  void setClock(const Clock* clock);
  // The clock the labels come from now.
  const Clock& clock() const { return *clock_; }

 private:
  ReceiveCounters counters_;
  Receiver receiver_;
  RecordingClock recording_;
  const Clock* clock_;
  Time time_;
};

}  // namespace kalven6
