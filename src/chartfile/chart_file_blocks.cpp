/*
 * Packs a series' values and labels into compressed payloads and unpacks them again. The encoders
 * first rearrange the data so that it compresses well, values by byte position and labels as small
 * differences, then store it as one zstd frame. The decoders undo these steps in reverse and take
 * the expected number of points from the caller, refusing a payload that yields any other number.
 * Each encoder and its decoder have to change together.
 */
#include "chartfile/chart_file_blocks.h"

#include <zstd.h>

#include <bit>

#include "chartfile/chart_file_format.h"

namespace kalven6 {

namespace {

constexpr int kPlanes = 8;
// Five bytes of 7 bits carry 35 bits, enough for those 33; four would carry only 28.
constexpr size_t kMaxVarintBytes = 5;  // a zigzag delta of two int32 values fits 33 bits

constexpr const char* kDamagedData = KALVEN6_CAPTION("Caption", "его сжатые данные повреждены");
constexpr const char* kMalformedLabels = KALVEN6_CAPTION("Caption", "его метки искажены");

std::vector<uint8_t> Compress(std::span<const uint8_t> raw) {
  std::vector<uint8_t> out(ZSTD_compressBound(raw.size()));
  const size_t n =
      ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), kChartFileZstdLevel);
  // Compressing into a buffer of the bound cannot fail.
  out.resize(ZSTD_isError(n) ? 0 : n);
  return out;
}

// The payload's single zstd frame, decompressed; its size at most `maxSize`.
std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> payload, size_t maxSize,
                                               CaptionMessage& error) {
  // The first frame has to fill the payload exactly, so bytes or further frames after it are
  // refused.
  const size_t frame = ZSTD_findFrameCompressedSize(payload.data(), payload.size());
  if (ZSTD_isError(frame) || frame != payload.size()) {
    error = kDamagedData;
    return std::nullopt;
  }
  // This size is only what the frame's header claims. It is held against `maxSize` before any
  // memory is allocated for it, and against the bytes really produced afterwards.
  const unsigned long long size = ZSTD_getFrameContentSize(payload.data(), payload.size());
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > maxSize) {
    error = KALVEN6_CAPTION("Caption", "его сжатые данные не сходятся с числом его точек");
    return std::nullopt;
  }
  std::vector<uint8_t> raw(size);
  const size_t n = ZSTD_decompress(raw.data(), raw.size(), payload.data(), payload.size());
  if (ZSTD_isError(n) || n != size) {
    error = kDamagedData;
    return std::nullopt;
  }
  return raw;
}

}  // namespace

std::vector<uint8_t> EncodeValues(const ChartSeries& series) {
  const size_t n = series.count();
  std::vector<uint8_t> planes(n * kPlanes);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t u = std::bit_cast<uint64_t>(series.y(i));
    // Byte k of value i goes to k * n + i: with 3 values, byte 2 of value 1 lands at 7.
    // Neighbouring samples often share their high bytes, which then form long runs. The shifts put
    // the lowest byte first whatever the machine's byte order.
    for (int k = 0; k < kPlanes; ++k) planes[k * n + i] = uint8_t(u >> (8 * k));
  }
  return Compress(planes);
}

std::vector<uint8_t> EncodeLabels(const ChartSeries& series) {
  std::vector<uint8_t> raw;
  raw.reserve(series.count() * 2);
  int64_t previous = 0;
  for (size_t i = 0; i < series.count(); ++i) {
    const int64_t label = series.label(i);
    // Taken in 64 bits, as the difference of two int32 labels can overflow 32.
    const int64_t delta = label - previous;
    previous = label;
    // Zigzag moves the sign to the lowest bit so that small negative steps stay short: -1 becomes
    // 1 and 125 becomes 250. Then 7 bits go into each byte, lowest first, with the top bit set
    // while more follow: 250 is written as FA 01.
    uint64_t z = (uint64_t(delta) << 1) ^ uint64_t(delta >> 63);
    while (z >= 0x80) {
      raw.push_back(uint8_t(z | 0x80));
      z >>= 7;
    }
    raw.push_back(uint8_t(z));
  }
  return Compress(raw);
}

std::optional<std::vector<double>> DecodeValues(std::span<const uint8_t> payload, size_t count,
                                                CaptionMessage& error) {
  const std::optional<std::vector<uint8_t>> planes = Decompress(payload, count * kPlanes, error);
  if (!planes) return std::nullopt;
  // Decompress has already refused anything larger, so only a payload with too few bytes gets this
  // far.
  if (planes->size() != count * kPlanes) {
    error = {KALVEN6_CAPTION("Caption", "в нём значений %1 вместо %2"),
             {std::to_string(planes->size() / kPlanes), std::to_string(count)}};
    return std::nullopt;
  }
  std::vector<double> y(count);
  const uint8_t* p = planes->data();
  for (size_t i = 0; i < count; ++i) {
    uint64_t u = 0;
    for (int k = 0; k < kPlanes; ++k) u |= uint64_t(p[k * count + i]) << (8 * k);
    y[i] = std::bit_cast<double>(u);
  }
  return y;
}

std::optional<std::vector<int32_t>> DecodeLabels(std::span<const uint8_t> payload, size_t count,
                                                 CaptionMessage& error) {
  const std::optional<std::vector<uint8_t>> raw =
      Decompress(payload, count * kMaxVarintBytes, error);
  if (!raw) return std::nullopt;
  std::vector<int32_t> labels;
  labels.reserve(count);
  int64_t previous = 0;
  size_t at = 0;
  while (at < raw->size()) {
    uint64_t z = 0;
    size_t bytes = 0;
    uint8_t b = 0;
    do {
      // Refuses a number cut off by the end of the data, and one that runs past five bytes.
      if (at >= raw->size() || bytes == kMaxVarintBytes) {
        error = kMalformedLabels;
        return std::nullopt;
      }
      b = (*raw)[at++];
      z |= uint64_t(b & 0x7F) << (7 * bytes++);
    } while (b & 0x80);
    // Undoes the zigzag: 249 gives 124 ^ -1 = -125, which is added to the previous label.
    const int64_t label = previous + (int64_t(z >> 1) ^ -int64_t(z & 1));
    // A label beyond `count` is refused before it is stored, so the check after the loop only
    // meets lists that are too short.
    if (label < INT32_MIN || label > INT32_MAX || labels.size() == count) {
      error = kMalformedLabels;
      return std::nullopt;
    }
    labels.push_back(int32_t(label));
    previous = label;
  }
  if (labels.size() != count) {
    error = {KALVEN6_CAPTION("Caption", "в нём меток %1 вместо %2"),
             {std::to_string(labels.size()), std::to_string(count)}};
    return std::nullopt;
  }
  return labels;
}

}  // namespace kalven6
