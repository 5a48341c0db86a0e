/*
 * Starts recordings through the station and ties them to two kinds of upkeep: the run's marker and
 * the size of the captures folder. RecordOpening picks a dated path, hands it to Record, and
 * prunes the folder once the recording has started. PruneWhenGrown repeats the pruning as the open
 * capture grows, using the threshold that prune sets. Failures to mark a run or to start a dated
 * capture are logged and also queued for TakeTroubles.
 */
#include "shell/night_recorder.h"

#include <algorithm>
#include <utility>

#include "shell/capture_folder.h"

namespace kalven6 {

namespace {

// A floor of 1048576 bytes on the growth between two prunings; it applies to budgets below
// 104857600, whose hundredth is smaller.
constexpr uint64_t kLeastPruneStep = 1 << 20;

}  // namespace

NightRecorder::NightRecorder(Station& station, NightRecorderSettings settings)
    : station_(station), settings_(std::move(settings)) {}

std::optional<CaptionMessage> NightRecorder::Record(const std::string& path,
                                                    const CaptureHeader& header,
                                                    CaptureRecorder::Existing existing,
                                                    int64_t nowMs) {
  std::optional<CaptionMessage> failed = station_.StartRecording(path, header, existing, nowMs);
  if (failed || settings_.runFolder.empty()) return failed;
  // The night is in the run's captures until the closing steps say the run ended well.
  if (const std::optional<std::string> unmarked =
          marker_.AddCapture(settings_.runFolder, station_.recorder().path())) {
    // The recording goes on without a marker entry, so this is reported but not returned as a
    // failure.
    const CaptionMessage text = {
        KALVEN6_CAPTION("Caption", "Запуск нельзя отметить для восстановления после сбоя: %1"),
        {*unmarked}};
    station_.logs().LogCaption(text);
    troubles_.push_back(text);
  }
  return std::nullopt;
}

std::optional<CaptionMessage> NightRecorder::RecordOpening(const DateTime& at,
                                                           const CaptureHeader& header,
                                                           int64_t nowMs) {
  // A new dated file for every opening of the port; an existing file is never replaced.
  const std::optional<std::string> path = NewCapturePath(settings_.captureFolder, at);
  const std::optional<CaptionMessage> failed =
      path ? Record(*path, header, CaptureRecorder::Existing::Keep, nowMs)
           : CaptionMessage(KALVEN6_CAPTION("Caption", "%1: все имена с датой заняты"),
                            {settings_.captureFolder});
  if (failed) {
    const CaptionMessage text =
        CaptionMessage(KALVEN6_CAPTION("Caption", "Запись не начата: ")) + *failed;
    station_.logs().LogCaption(text);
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
  // Added separately because the marker may lack the current capture when AddCapture failed.
  if (station_.recording()) keep.push_back(station_.recorder().path());
  for (const CaptionMessage& line : PruneCaptures(settings_.captureFolder, settings_.budget, keep))
    station_.logs().LogCaption(line);
  // With a budget of 2000000000 and 5000000 bytes written, the next pruning is due at 25000000.
  pruneAtBytes_ =
      station_.recorder().bytesWritten() + std::max(settings_.budget / 100, kLeastPruneStep);
}

std::vector<CaptionMessage> NightRecorder::TakeTroubles() {
  return std::exchange(troubles_, {});
}

}  // namespace kalven6
