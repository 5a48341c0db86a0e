// The folder the station records into by default: one dated capture for every opening of the
// module port, never replacing a file, and a size budget that removes the oldest finished
// captures when together they outgrow it. Only the station's own captures (the dated names) are
// counted and removed; anything else in the folder is left alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/recording_text.h"

namespace kalven6 {

inline constexpr uint64_t kDefaultRecordBudget = 2'000'000'000;  // 2 GB

// "$XDG_DATA_HOME/kalven6/captures", or "$HOME/.local/share/kalven6/captures" when XDG_DATA_HOME
// is unset, empty or not an absolute path; empty when neither names a folder.
std::string DefaultCaptureFolder(const char* xdgDataHome, const char* home);

// "2G", "2GB", "500M", "1.5G", "750000000": a size in bytes (k, M, G and T count in powers of
// 1000, as the status bar does); none for anything else.
std::optional<uint64_t> ParseByteSize(std::string_view text);

// Whether `name` is a capture the station named ("capture-2024-05-01_22-15-03.bin", "-2.bin").
bool IsDatedCaptureName(std::string_view name);

// A path in `dir` for a capture started at `at` that names no file yet; none when a hundred
// tries are taken.
std::optional<std::string> NewCapturePath(const std::string& dir, const DateTime& at);

// Removes the oldest captures in `dir` (by their last write) while the captures there together
// take more than `budget` bytes; `current`, the capture being written, is never removed. Returns
// a status line for every capture removed or that could not be removed.
std::vector<std::string> PruneCaptures(const std::string& dir, uint64_t budget,
                                       const std::string& current);

}  // namespace kalven6
