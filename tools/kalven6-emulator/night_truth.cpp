/*
 * Counts the epochs a recording touches, renders one CSV row for each from the script, and hands
 * the whole text to the file writer in one piece.
 */
#include "night_truth.h"

#include "base/replacing_file.h"
#include "base/stream_rate.h"

namespace kalven6::emulator {

int64_t EpochsOfSamples(uint64_t samples) {
  constexpr uint64_t kEpochSamples = uint64_t(kTruthEpochMs / 1000 * kSamplesPerSecond);
  // Rounds up: a single sample already makes one epoch, and no samples make none.
  return int64_t((samples + kEpochSamples - 1) / kEpochSamples);
}

std::string NightTruthCsv(const NightScript& night, int64_t epochs,
                          const std::optional<LocalInstant>& start) {
  std::string csv = "epoch,start,stage\n";
  for (int64_t k = 0; k < epochs; ++k) {
    csv += std::to_string(k);
    csv += ',';
    // Epoch 2 starts 60000 ms after the first. The UTC offset of the start is kept for the whole
    // night; without a start the column stays empty but its comma remains.
    if (start) csv += FormatLocalInstant({start->utcMs + k * kTruthEpochMs, start->utcOffsetS});
    csv += ',';
    csv += StageName(night.EpochStage(k));
    csv += '\n';
  }
  return csv;
}

std::optional<std::string> WriteNightTruth(const std::string& path, const NightScript& night,
                                           int64_t epochs,
                                           const std::optional<LocalInstant>& start) {
  if (const std::optional<CaptionMessage> fault =
          WriteFileReplacing(path, NightTruthCsv(night, epochs, start)))
    return fault->text();
  return std::nullopt;
}

}  // namespace kalven6::emulator
