// The night recorder: where the station's captures go and what keeps them. Every recording it
// starts joins the run's marker (shell/unfinished_run.h), so a run that ends without its closing
// steps can be restored whole; recording into the captures folder starts a new dated capture at
// every opening of the module port and keeps the folder within its budget, never removing a
// capture of a night that is not over (this station's or another's sharing the folder). The main
// window calls it on the port's and the recording's events and shows what it says (captions, in the
// window's language; the status lines through StationLogs::LogCaption).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/capture_recorder.h"
#include "shell/recording_text.h"
#include "shell/station.h"
#include "shell/unfinished_run.h"

namespace kalven6 {

struct NightRecorderSettings {
  std::string captureFolder;  // the dated captures' folder (empty: none)
  uint64_t budget = 0;        // bytes the dated captures may take together
  std::string runFolder;      // where the run's marker goes (empty: no marker)
};

class NightRecorder {
 public:
  NightRecorder(Station& station, NightRecorderSettings settings);

  const NightRecorderSettings& settings() const { return settings_; }
  // The captures folder could not be made: the station records into none.
  void DropCaptureFolder() { settings_.captureFolder.clear(); }

  // Starts recording into `path` at monotonic time `nowMs`, the capture beginning with `header`,
  // and adds it to the run's marker; the reason when the recording could not start.
  std::optional<CaptionMessage> Record(const std::string& path, const CaptureHeader& header,
                                       CaptureRecorder::Existing existing, int64_t nowMs);
  // The module port opened: a new dated capture in the captures folder, made `at`, then the
  // folder back within its budget; the reason when no recording started.
  std::optional<CaptionMessage> RecordOpening(const DateTime& at, const CaptureHeader& header,
                                              int64_t nowMs);
  // The folder back within its budget when the capture has grown by a hundredth of it since the
  // last look (called at display pace).
  void PruneWhenGrown();
  // The clean end of the run: the marker goes.
  void Finish() { marker_.Finish(); }
  const RunMarker& run() const { return marker_; }

  // Troubles nobody may be watching the window for (a run that cannot be marked), handed out
  // once, for stderr; the status list has them too.
  std::vector<CaptionMessage> TakeTroubles();

 private:
  void prune();

  Station& station_;
  NightRecorderSettings settings_;
  RunMarker marker_;
  uint64_t pruneAtBytes_ = 0;
  std::vector<CaptionMessage> troubles_;
};

}  // namespace kalven6
