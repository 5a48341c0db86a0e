// The layout of the station's chart file (".tee"), described for other readers in
// docs/chart-file-format.md. All integers are little-endian.
//
//   file header   16 bytes: signature (8), format version u32, CRC-32 of the first 12 bytes u32
//   block ...     24-byte block header, then `length` payload bytes:
//                   kind u32, series u32 (index into the metadata's series list; all ones for
//                   the metadata), length u64, CRC-32 of the payload u32, CRC-32 of the first
//                   20 header bytes u32
//
// The first block is the metadata (UTF-8 JSON, stored as is); then, for each series in the
// metadata's order, its values block and, when the series carries labels, its labels block. The
// file ends with the last block. Values and labels are compressed with zstd: values as eight
// byte planes of the little-endian doubles (all least significant bytes first), labels as
// zigzag deltas from the previous label (the first from 0) in LEB128 varints.
#pragma once

#include <array>
#include <cstdint>

#include "base/station_name.h"

namespace kalven6 {

inline constexpr std::array<uint8_t, 8> kChartFileSignature = {0x89, 'K',  '6',  'C',
                                                               0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint32_t kChartFileVersion = 1;
inline constexpr size_t kChartFileHeaderSize = 16;
inline constexpr size_t kChartBlockHeaderSize = 24;
inline constexpr uint32_t kMetadataSeries = 0xFFFFFFFF;
// Points one series may hold in a file: 24 days at 16 samples per second. The values are
// compressed, so a small file with valid checksums could otherwise make a reader allocate gigabytes
// per series; a chart longer than this is refused on save rather than written unreadable.
inline constexpr size_t kMaxChartFilePoints = size_t(1) << 25;
// Texts in the metadata (titles, gap texts, the station) are short; a longer one is refused
// rather than laid out in a window.
inline constexpr size_t kMaxChartFileTextCharacters = 256;
// Memory the decoded series of a file may take: compression makes a long constant series tiny,
// so any file may declare this much, and beyond it as much as its size allows at this ratio (a
// real recording compresses about 2.5 to 1). A file that declares more is refused before any
// block is read.
inline constexpr uint64_t kChartFileDecodedFloorBytes = uint64_t(512) << 20;
inline constexpr uint64_t kChartFileMaxExpansion = 64;

enum class ChartBlockKind : uint32_t { Metadata = 1, Values = 2, Labels = 3 };

// The station that writes the file, recorded in the metadata.
inline constexpr const char* kStationVersionText = kStationName;

// The default extension of chart files, added to a name that has none.
inline constexpr char kChartFileExtension[] = ".tee";

// Fastest zstd level: a day of samples compresses in about half a second.
inline constexpr int kChartFileZstdLevel = 1;

}  // namespace kalven6
