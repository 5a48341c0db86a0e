// The folder the station records into by default: one dated capture for every opening of the
// module port, never replacing a file, and a size budget that removes the oldest finished
// captures when together they outgrow it. Only the station's own captures (the dated names) are
// counted and removed; anything else in the folder is left alone, and so is every capture of a
// night that is not over (several stations may share the folder).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/caption.h"
#include "shell/recording_text.h"

namespace kalven6 {

inline constexpr uint64_t kDefaultRecordBudget = 2'000'000'000;  // 2 GB
// The least budget: more than a twelve-hour night at the natural rate (eight 26-byte frame
// packets a second, 0.75 MB an hour). Less would remove every earlier night as soon as one night
// is recorded.
inline constexpr uint64_t kLeastRecordBudget = 10'000'000;  // 10 MB

// "$XDG_DATA_HOME/kalven6/captures", or "$HOME/.local/share/kalven6/captures" when XDG_DATA_HOME
// is unset, empty or not an absolute path; empty when neither names a folder.
std::string DefaultCaptureFolder(const char* xdgDataHome, const char* home);

// "2G", "2GB", "500M", "1.5G", "750000000": a size in bytes (k, M, G and T count in powers of
// 1000, as the status bar does); none for anything else.
std::optional<uint64_t> ParseByteSize(std::string_view text);

// Why `bytes` cannot be the captures' budget (below kLeastRecordBudget); none when it can.
std::optional<std::string> RecordBudgetRefusal(uint64_t bytes);

// Whether `name` is a capture the station named ("capture-2024-05-01_22-15-03.bin", "-2.bin").
bool IsDatedCaptureName(std::string_view name);

// A path in `dir` for a capture started at `at` that names no file yet; none when a hundred
// tries are taken.
std::optional<std::string> NewCapturePath(const std::string& dir, const DateTime& at);

// Removes the oldest captures in `dir` (by their last write) while the captures there together
// take more than `budget` bytes. Never removed: a capture that `keep` names (the captures of runs
// under way or ended badly, shell/unfinished_run.h) and one whose writer holds its lock (being
// written, by this station or another; link/capture_recorder.h). Returns a status line for every
// capture removed or that could not be removed.
std::vector<CaptionMessage> PruneCaptures(const std::string& dir, uint64_t budget,
                                          const std::vector<std::string>& keep);

}  // namespace kalven6
