// The device's sample stream as the module delivers it: one attribute value event per frame of
// two samples, encoded from the message table. The stream's own faults (lost frames, unknown
// messages) are applied here, so the live module and the capture writer share them.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "night_script.h"
#include "random_source.h"
#include "scripted_wearer.h"
#include "wearer_signal.h"

namespace kalven6::emulator {

struct StreamFaults {
  uint32_t dropFrameEvery = 0;     // every n-th frame is lost on the air (0: none)
  double injectUnknownRate = 0.0;  // chance per frame of an extra message the table lacks
};

class FrameStream {
 public:
  // The wearer lives through `night` when one is given, else sleeps as SleepingWearer does.
  FrameStream(uint64_t seed, StreamFaults faults, const std::optional<NightScript>& night = {});

  // Makes the next frame and appends what the module sends for it: its value event (unless the
  // frame is lost), possibly followed by an unknown message.
  void AppendNext(std::vector<uint8_t>& out);

  // The wearer lives on through the time of `frames` frames that are neither made nor sent (a
  // scripted night goes on while the stream is stopped).
  void PassFrames(uint64_t frames);

  uint64_t framesMade() const { return framesMade_; }
  uint64_t framesLost() const { return framesLost_; }
  uint64_t unknownSent() const { return unknownSent_; }

 private:
  void appendUnknown(std::vector<uint8_t>& out);

  WearerSample nextSample();

  std::variant<SleepingWearer, ScriptedWearer> wearer_;
  RandomSource faultRng_;
  StreamFaults faults_;
  uint64_t framesMade_ = 0;
  uint64_t framesLost_ = 0;
  uint64_t unknownSent_ = 0;
};

}  // namespace kalven6::emulator
