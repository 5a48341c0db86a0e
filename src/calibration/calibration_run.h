// The timed calibration run, a core state the calibration window only shows and forwards to: the
// memo's text, the automatic points every 7 s while the run is on (`Timer4`, "Start" / "Stop"),
// the points taken by hand, and their step commands on the calibration port 100 ms later. Every
// point reads the chart's `Series12`. The owner drives it with RunDue(now) at nextDueMs().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/periodic.h"
#include "calibration/calibration.h"
#include "chart/chart.h"
#include "link/serial_port.h"

namespace kalven6 {

class CalibrationRun {
 public:
  static constexpr int64_t kPointIntervalMs = 7000;  // Timer4

  // `chart`: read at every point. The point file goes into `directory`.
  CalibrationRun(const Chart& chart, std::filesystem::path directory);

  const Calibration& calibration() const { return calibration_; }

  // The port the step commands go to (`ComPort2`); none: every step command is refused.
  void setPort(SerialPort* port) { port_ = port; }
  // The decimal separator of a point line, asked for at every point (the locale's).
  void setDecimalSeparator(std::function<std::string()> separator) {
    separator_ = std::move(separator);
  }

  // `Memo1`: its text, as the user edits it and as every taken point leaves it. The revision
  // moves when a point changes the text.
  const std::string& memoText() const { return memo_; }
  void setMemoText(std::string text) { memo_ = std::move(text); }
  uint64_t memoRevision() const { return memoRevision_; }

  // The words the window's status line shows (a failure, or empty after a taken point); the
  // revision moves with every new message.
  const std::string& statusText() const { return status_; }
  uint64_t statusRevision() const { return statusRevision_; }

  // "Start" and "Stop": the automatic points every kPointIntervalMs.
  void Start(int64_t nowMs) { points_.Start(nowMs); }
  void Stop() { points_.Stop(); }
  bool running() const { return points_.running(); }
  // When the next automatic point is due; none while stopped.
  std::optional<int64_t> nextPointAtMs() const { return points_.dueAtMs(); }

  // "ADD Point[n]": takes one point now.
  void TakePoint(int64_t nowMs);
  // "Send": one step command now.
  void SendStep();

  // When RunDue next has work: an automatic point or a step command.
  std::optional<int64_t> nextDueMs() const {
    return EarlierDue(points_.dueAtMs(), calibration_.nextDueMs());
  }
  // Sends the step commands and takes the automatic point due at `nowMs`.
  void RunDue(int64_t nowMs);

 private:
  void show(std::string text);

  const Chart& chart_;
  Calibration calibration_;
  SerialPort* port_ = nullptr;
  std::function<std::string()> separator_;
  std::string memo_;
  uint64_t memoRevision_ = 0;
  std::string status_;
  uint64_t statusRevision_ = 0;
  Periodic points_{kPointIntervalMs};
};

}  // namespace kalven6
