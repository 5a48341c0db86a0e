/*
 * Joins the timed and manual points, the step commands and the texts a window shows. Memo and
 * status carry revision counters, so a viewer polls for changes without being called back.
 */
#include "calibration/calibration_run.h"

#include "calibration/calibration_reading.h"
#include "calibration/point_file.h"

namespace kalven6 {

CalibrationRun::CalibrationRun(const Chart& chart, std::filesystem::path directory)
    : chart_(chart), calibration_(std::move(directory)), memo_(kMemoFirstLine) {}

void CalibrationRun::TakePoint(int64_t nowMs) {
  const std::string separator = separator_ ? separator_() : ".";
  const PointOutcome outcome =
      calibration_.TakePoint(CalibrationReading(chart_), memo_, separator, nowMs);
  if (outcome.taken) {
    memo_ = outcome.memoText;
    ++memoRevision_;
    show({});
  }
  // Must follow the blanking above: a message that comes with a taken point would otherwise be
  // wiped.
  if (outcome.message) show(*outcome.message);
}

void CalibrationRun::SendStep() {
  if (std::optional<std::string> error = SendStepCommand(port_)) show(*error);
}

void CalibrationRun::RunDue(int64_t nowMs) {
  if (std::optional<std::string> error = calibration_.RunDue(nowMs, port_)) show(*error);
  if (points_.TakeDue(nowMs)) TakePoint(nowMs);
}

void CalibrationRun::show(std::string text) {
  status_ = std::move(text);
  ++statusRevision_;
}

}  // namespace kalven6
