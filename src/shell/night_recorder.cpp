#include "shell/night_recorder.h"

#include <algorithm>
#include <utility>

#include "shell/capture_folder.h"

namespace kalven6 {

namespace {

constexpr uint64_t kLeastPruneStep = 1 << 20;

}  // namespace

NightRecorder::NightRecorder(Station& station, NightRecorderSettings settings)
    : station_(station), settings_(std::move(settings)) {}

std::optional<std::string> NightRecorder::Record(const std::string& path,
                                                 const CaptureHeader& header,
                                                 CaptureRecorder::Existing existing,
                                                 int64_t nowMs) {
  std::optional<std::string> failed = station_.StartRecording(path, header, existing, nowMs);
  if (failed || settings_.runFolder.empty()) return failed;
  // The night is in the run's captures until the closing steps say the run ended well.
  if (const std::optional<std::string> unmarked =
          marker_.AddCapture(settings_.runFolder, station_.recorder().path())) {
    const std::string text = "The run cannot be marked for a restore after a crash: " + *unmarked;
    station_.logs().LogEvent(text);
    troubles_.push_back(text);
  }
  return std::nullopt;
}

std::optional<std::string> NightRecorder::RecordOpening(const DateTime& at,
                                                        const CaptureHeader& header,
                                                        int64_t nowMs) {
  // A new dated file for every opening of the port; an existing file is never replaced.
  const std::optional<std::string> path = NewCapturePath(settings_.captureFolder, at);
  const std::optional<std::string> failed =
      path ? Record(*path, header, CaptureRecorder::Existing::Keep, nowMs)
           : std::optional<std::string>(settings_.captureFolder + ": every dated name is taken");
  if (failed) {
    const std::string text = "Recording not started: " + *failed;
    station_.logs().LogEvent(text);
    troubles_.push_back(text);
  } else {
    prune();
  }
  return failed;
}

void NightRecorder::PruneWhenGrown() {
  const CaptureRecorder& recorder = station_.recorder();
  if (recorder.isOpen() && !settings_.captureFolder.empty() &&
      recorder.bytesWritten() >= pruneAtBytes_)
    prune();
}

void NightRecorder::prune() {
  std::vector<std::string> keep = CapturesOfRuns(settings_.runFolder);
  keep.insert(keep.end(), marker_.captures().begin(), marker_.captures().end());
  if (station_.recording()) keep.push_back(station_.recorder().path());
  for (const std::string& line : PruneCaptures(settings_.captureFolder, settings_.budget, keep))
    station_.logs().LogEvent(line);
  pruneAtBytes_ =
      station_.recorder().bytesWritten() + std::max(settings_.budget / 100, kLeastPruneStep);
}

std::vector<std::string> NightRecorder::TakeTroubles() {
  return std::exchange(troubles_, {});
}

}  // namespace kalven6
