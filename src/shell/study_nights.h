// The nights of a study (kalven6-nights): what its inputs hold, one night each, in a stable order
// so that every process of a study finds the same night under the same index. An input is a
// capture, a chart file (".tee") or a folder of them (its "*.tee" files and its captures,
// "*.bin" and "*.cap", sorted by name). A recording run's captures (a reconnection opens a new
// one) form one night: captures of one folder whose headers name the same writer and module port
// and whose starts fall between the same two noons (local time). A capture without a header is
// a night of its own. A night keeps the order of its first file among the inputs; its name (its
// outputs' stem) is the stem of its first file, with "-2", "-3" ... when taken.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/caption.h"
#include "base/local_instant.h"

namespace kalven6 {

struct StudyNight {
  std::string name;                       // the stem of its outputs
  std::string chart;                      // a chart file's night: its path
  std::vector<std::string> captures;      // a capture night: its captures in recording order
  std::optional<LocalInstant> start;      // when it began, as far as a header tells
  std::string station;                    // a capture night: the module port in its header
  std::string writer;                     // a capture night: the program that recorded it
  std::optional<CaptionMessage> refused;  // why it cannot be done (a damaged header, no file)

  // Its source files: the chart file or the captures.
  std::vector<std::string> sources() const;
};

// The nights of `inputs`, in the stable order described above.
std::vector<StudyNight> FindStudyNights(const std::vector<std::string>& inputs);

}  // namespace kalven6
