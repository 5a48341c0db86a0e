// The payloads of the chart file's data blocks: a series' values as eight byte planes of its
// little-endian doubles, its labels as zigzag deltas in LEB128 varints, each compressed with
// zstd. Decoding checks that a payload holds exactly `count` points and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/caption.h"
#include "chart/chart_series.h"

namespace kalven6 {

std::vector<uint8_t> EncodeValues(const ChartSeries& series);
std::vector<uint8_t> EncodeLabels(const ChartSeries& series);

// nullopt with `error` set when the payload is not `count` values (or labels): what is wrong with
// the block ("его сжатые данные повреждены").
std::optional<std::vector<double>> DecodeValues(std::span<const uint8_t> payload, size_t count,
                                                CaptionMessage& error);
std::optional<std::vector<int32_t>> DecodeLabels(std::span<const uint8_t> payload, size_t count,
                                                 CaptionMessage& error);

}  // namespace kalven6
