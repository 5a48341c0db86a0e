// The emulator's command line: what it plays, how fast, which faults, and where it writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "link/line_faults.h"
#include "module_model.h"
#include "night_script.h"

namespace kalven6::emulator {

struct EmulatorOptions {
  std::string linkPath;               // --link: symlink to the pseudo-terminal
  uint64_t seed = 1;                  // --seed
  bool split = false;                 // --split
  StreamFaults streamFaults;          // --drop-frame-every, --inject-unknown
  LinkFaults linkFaults;              // --silence-at, --disconnect-at, --repeat-faults,
                                      // --connect-delay-ms
  LineFaultSpacing lineFaults;        // --drop-byte-every, --dup-byte-every, --flip-byte-every,
                                      // --garbage-burst-every
  double rateMultiplier = 1.0;        // --rate-multiplier
  bool flood = false;                 // --flood
  std::string capturePath;            // --write-capture
  double durationS = -1.0;            // --duration
  std::optional<LocalInstant> start;  // --start: the capture begins with a header of this start
  bool quiet = false;                 // --quiet
  bool exitWithParent = false;        // --exit-with-parent
  std::optional<NightScript> night;   // --night: a script, or "typical" drawn from --seed
  std::string truthPath;              // --truth: the stage of every epoch of the night
  bool positioner = false;            // --positioner: the calibration's positioning device instead
  bool help = false;                  // --help

  // Time between frames on the line.
  double framePeriodUs() const;
  // Recorded seconds of a capture: --duration, else the night's length.
  double captureSeconds() const;
};

struct ParsedOptions {
  std::optional<EmulatorOptions> options;
  std::string error;  // set when options is empty
};

ParsedOptions ParseEmulatorOptions(const std::vector<std::string>& args);

std::string EmulatorHelpText();

}  // namespace kalven6::emulator
