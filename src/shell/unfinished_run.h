// The marks of runs under way. A station that records keeps one marker of its run in the
// station's data folder, beside the captures folder: named by its process and its first capture
// ("unfinished-run-4242-capture-2026-12-16_22-30-00.bin"), listing every capture of the run in
// the order they were recorded (one absolute path a line), and locked as long as the station lives
// (an advisory lock the system lets go when the process ends, however it ends). The window's clean
// closing steps remove it. A marker found without its lock tells of a run that ended without them
// (a crash, a kill, a power cut), whose captures together hold its night; a locked one belongs to
// a station still running and is left alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/caption.h"

namespace kalven6 {

// "$XDG_DATA_HOME/kalven6" (the parent of DefaultCaptureFolder's "captures"); empty when there is
// no data folder.
std::string DefaultRunFolder(const char* xdgDataHome, const char* home);

// The marker of this station's run.
class RunMarker {
 public:
  RunMarker() = default;
  // The lock goes, the marker stays: only Finish() says that the run ended well.
  ~RunMarker();
  RunMarker(const RunMarker&) = delete;
  RunMarker& operator=(const RunMarker&) = delete;

  // Adds `capture` (made absolute) to the run. The first makes the marker in `folder` (the folder
  // too when missing): a new file, never a name that is there nor through a link. The error in
  // words; the run then has no marker, and a later capture tries again.
  std::optional<std::string> AddCapture(const std::string& folder, const std::string& capture);
  // The clean end of the run: its marker goes (a name that no longer is this marker stays).
  void Finish();
  // The marker's path (empty before the first capture) and the run's captures in order.
  const std::string& path() const { return path_; }
  const std::vector<std::string>& captures() const { return captures_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::vector<std::string> captures_;
};

// A run that ended without its closing steps.
struct UnfinishedRun {
  std::string marker;
  std::vector<std::string> captures;    // this station's captures, in recording order
  std::vector<CaptionMessage> refused;  // what else the marker names, in words
};

// The runs in `folder` whose station is gone, oldest first (by their markers' last change). A
// marker names only this station's captures: a line that names anything else (a missing file, a
// link, a file without this station's capture header) is refused, never replayed.
std::vector<UnfinishedRun> UnfinishedRuns(const std::string& folder);

// Every capture a marker in `folder` names, of a run under way or of one that ended badly: the
// captures folder's budget keeps them.
std::vector<std::string> CapturesOfRuns(const std::string& folder);

// A run that was restored is done with: its marker goes (only when its station is gone).
void ForgetRun(const std::string& marker);

}  // namespace kalven6
