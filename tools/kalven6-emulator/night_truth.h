// The truth of a scripted night: the stage of every 30-second epoch as CSV, so that what the
// station scores can be held against what the wearer did. The header is "epoch,start,stage"; then
// one row per epoch k, counted from the night's first sample: k, the epoch's start as ISO 8601
// with its UTC offset when the night's start is known (else empty), and the stage that covers most
// of the epoch (wake, nrem or rem; NightScript::EpochStage).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/local_instant.h"
#include "night_script.h"

namespace kalven6::emulator {

// The epochs that hold the first `samples` samples (a last, partial one included).
int64_t EpochsOfSamples(uint64_t samples);

// The CSV of epochs 0 .. epochs-1.
std::string NightTruthCsv(const NightScript& night, int64_t epochs,
                          const std::optional<LocalInstant>& start);

// Writes it to `path` as the station writes its outputs (an existing file is replaced only by the
// whole new one); none when it is in place, else what went wrong.
std::optional<std::string> WriteNightTruth(const std::string& path, const NightScript& night,
                                           int64_t epochs,
                                           const std::optional<LocalInstant>& start);

}  // namespace kalven6::emulator
