// The mark of a run under way: a small file in the station's data folder, beside the captures
// folder, naming the capture being recorded. The window's clean closing steps remove it; found at
// the next start it tells of a run that ended without them (a crash, a kill, a power cut) and of
// the capture that holds its night, so the chart can be restored by replaying that capture.
#pragma once

#include <optional>
#include <string>

namespace kalven6 {

// "$XDG_DATA_HOME/kalven6/unfinished-run" (beside DefaultCaptureFolder's "captures"); empty when
// there is no data folder.
std::string DefaultRunMarkerPath(const char* xdgDataHome, const char* home);

// Names `capturePath` (made absolute) in the marker at `marker`, replacing it whole; the error in
// words.
std::optional<std::string> MarkRunRecording(const std::string& marker,
                                            const std::string& capturePath);

// The clean end of a run: the marker goes.
void ClearRunMark(const std::string& marker);

// The capture of a run that ended without its closing steps: the file the marker names, when
// there is a marker and that file exists.
std::optional<std::string> UnfinishedRunCapture(const std::string& marker);

}  // namespace kalven6
