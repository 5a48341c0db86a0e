// A linearization calibration run: each point records one reading against a step counter, appends
// its line to the memo, rewrites the point file from the memo, and 100 ms later sends the
// positioning device one step command on the calibration port. The counters start at 0 and 1.0
// once per program run and are never reset. Time is passed in; the calibration run calls RunDue
// when nextDueMs() says.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/point_file.h"
#include "link/serial_port.h"

namespace kalven6 {

// The step command: one byte, the ASCII digit 3.
inline constexpr uint8_t kStepCommand = 0x33;
// Pause between a recorded point and its step command.
inline constexpr int64_t kStepPauseMs = 100;

// Writes one step command; the reason in words when the port is missing (null), closed or refuses
// it.
std::optional<std::string> SendStepCommand(SerialPort* port);

struct PointOutcome {
  bool taken = false;
  // Taken: the memo's new text (the old lines and the new point line), which the file now holds.
  std::string memoText;
  // What the window shows: a file that could not be written (nothing changed), or a missing
  // reading (only for the first of a run of them; the point is skipped).
  std::optional<std::string> message;
};

class Calibration {
 public:
  // The point file goes into `directory`.
  explicit Calibration(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Takes one point now. `reading`: nullopt when the series had no visible point. `memoText`: the
  // memo as the user left it. A point is taken whole or not at all: the memo, the counters and the
  // file stay in step, and only a taken point schedules its step command.
  PointOutcome TakePoint(std::optional<double> reading, std::string_view memoText,
                         std::string_view decimalSeparator, int64_t nowMs);

  int32_t pointIndex() const { return pointIndex_; }
  double stepValue() const { return stepValue_; }
  // `Button48`: "ADD Point[n]" with n the points taken.
  std::string ButtonCaption() const;
  std::filesystem::path filePath() const { return directory_ / kPointFileName; }

  // When the next step command is due; nullopt when none waits.
  std::optional<int64_t> nextDueMs() const;
  // Sends every step command due at `nowMs`, in order. A refused one is lost (the point stays
  // recorded); the reason is returned.
  std::optional<std::string> RunDue(int64_t nowMs, SerialPort* port);

 private:
  std::filesystem::path directory_;
  int32_t pointIndex_ = 0;
  double stepValue_ = 1.0;
  bool readingFailing_ = false;
  std::deque<int64_t> stepsDue_;
};

}  // namespace kalven6
