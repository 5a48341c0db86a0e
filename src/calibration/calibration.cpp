/*
 * Recording a point and moving the device are separate stages joined by a queue of due times.
 * TakePoint writes the file, then advances the counters and queues a step; RunDue later drains the
 * queue through SendStepCommand. The queue stays sorted only while callers pass times that never
 * go backwards.
 */
#include "calibration/calibration.h"

#include "base/replacing_file.h"
#include "calibration/calibration_reading.h"
#include "calibration/point_file.h"

namespace kalven6 {

std::optional<std::string> SendStepCommand(SerialPort* port) {
  const uint8_t step[] = {kStepCommand};
  if (!port || !port->isOpen())
    return "The calibration port is not open: the step command was not sent";
  if (!port->write(step)) return "The step command was not sent: " + port->errorString();
  return std::nullopt;
}

PointOutcome Calibration::TakePoint(std::optional<double> reading, std::string_view memoText,
                                    std::string_view decimalSeparator, int64_t nowMs) {
  PointOutcome out;
  if (!reading) {
    if (!readingFailing_) {
      out.message = std::string("No visible point on \"") +
                    kSeriesTable[kCalibrationPosition].title +
                    "\": points are skipped until one shows";
    }
    readingFailing_ = true;
    return out;
  }
  readingFailing_ = false;
  std::vector<std::string> lines = MemoLines(memoText);
  lines.push_back(PointLine(pointIndex_, stepValue_, *reading, decimalSeparator));
  // Returning here leaves the counters untouched, so the next attempt reuses the same index and
  // step value.
  if (std::optional<CaptionMessage> error =
          WriteFileReplacing(filePath().string(), PointFileContent(lines))) {
    out.message = error->text() + " (the point is not taken)";
    return out;
  }
  out.taken = true;
  out.memoText = MemoText(lines);
  // The first point is written with 0 and 1.0, leaving 1 and 2.0; taken at 5000, its step falls
  // due at 5100.
  stepValue_ += 1.0;
  ++pointIndex_;
  stepsDue_.push_back(nowMs + kStepPauseMs);
  return out;
}

std::string Calibration::ButtonCaption() const {
  return "ADD Point[" + std::to_string(pointIndex_) + "]";
}

std::optional<int64_t> Calibration::nextDueMs() const {
  if (stepsDue_.empty()) return std::nullopt;
  return stepsDue_.front();
}

std::optional<std::string> Calibration::RunDue(int64_t nowMs, SerialPort* port) {
  std::optional<std::string> error;
  while (!stepsDue_.empty() && stepsDue_.front() <= nowMs) {
    // Removed before sending, so a failure cannot block later steps; if several fail, the last
    // reason is returned.
    stepsDue_.pop_front();
    if (std::optional<std::string> e = SendStepCommand(port)) error = std::move(e);
  }
  return error;
}

}  // namespace kalven6
