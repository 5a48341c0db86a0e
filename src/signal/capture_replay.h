// Replays a capture (the raw bytes the module sent on the serial line) through the station's
// receive road (a capture-reading port into the framer, dispatch and sample pipeline, exactly as
// live, one packet per characters-received event) into a series sink, without a window. The capture
// is read as a stream, so memory stays flat however long it is. Time labels are the recording's own
// time: its start (00:00:00.000 when unknown) at the first frame, 125 ms per frame after it, and
// from each time mark the time it tells. The captures of a night are replayed as one recording
// (capture_list.h).
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "base/sample_count.h"
#include "base/series_sink.h"
#include "link/capture_file.h"
#include "link/log_store.h"
#include "signal/receive_road.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

// 64 bits wide: a capture of any size is counted in full.
struct ReplayCounts {
  uint64_t bytes = 0;    // bytes read from the capture
  uint64_t packets = 0;  // whole packets handed to the framer
  int64_t samples = 0;   // samples handed to the sink
};

class CaptureReplay {
 public:
  // The lines of the events (sequence errors, short frames, unknown messages, a trailing
  // remainder) go to `status` in the order they arise. `start`: when a capture replayed by
  // Run(std::istream&) was recorded.
  CaptureReplay(SeriesSink& sink, std::function<void(const std::string&)> status,
                std::optional<LocalInstant> start = std::nullopt);

  // Runs the whole capture, its body in `capture` (module bytes from the first); the counts go on
  // from where they stand. An error reading the capture ends the run with its text.
  std::optional<CaptionMessage> Run(std::istream& capture);
  // Runs a night's captures (in the order OpenCaptureList puts them) as one recording.
  std::optional<CaptionMessage> Run(std::vector<CaptureInput> captures);

  ReplayCounts& counts() { return counts_; }
  // GlobalDataLen of the replay's pipeline.
  SampleCount& sampleCount() { return count_; }

 private:
  std::function<void(const std::string&)> status_;
  std::optional<LocalInstant> start_;
  StationLogs logs_;
  SampleCount count_;
  SamplePipeline pipeline_{count_};
  ReceiveRoad road_{logs_, pipeline_};
  ReplayCounts counts_;
};

}  // namespace kalven6
