/*
 * Reads a chart file in two passes and hands back either a complete LoadedChart or the reason for
 * refusing it. ReadHead checks the file header and the metadata block, which say what blocks must
 * follow; ReadChecked then has BlockReader check these blocks in order against their checksums,
 * and only afterwards goes back to load and decode each one. BlockReader's running offset ties the
 * passes together, as it bounds each length and shows whether bytes are left over. ReadChartFile
 * runs the whole reading, ReadChartFileInfo stops after the head, and ImportChartFile puts the
 * result into a chart.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/crc32.h"
#include "base/readable_file.h"
#include "base/refusing_reader.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_file_blocks.h"
#include "chartfile/chart_file_format.h"
#include "chartfile/chart_file_metadata.h"

namespace kalven6 {

namespace {

// Builds the number byte by byte, so neither the host's byte order nor the alignment of `at`
// matters: 01 02 00 00 gives 513. The cast before the shift keeps a high top byte out of an int's
// sign bit. Four bytes must be readable.
uint32_t Get32(const uint8_t* at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= uint32_t(at[k]) << (8 * k);
  return v;
}

uint64_t Get64(const uint8_t* at) {
  uint64_t v = 0;
  for (int k = 0; k < 8; ++k) v |= uint64_t(at[k]) << (8 * k);
  return v;
}

// Takes errno as it stands, so it has to be called right after the failed operation.
CaptionMessage ReadingFailedText() {
  return {KALVEN6_CAPTION("Caption", "чтение не удалось: %1"), {std::strerror(errno)}};
}

// "файл повреждён: " and what is wrong, in words the chart file's parts give.
CaptionMessage DamagedText(const CaptionMessage& why) {
  return CaptionMessage(KALVEN6_CAPTION("Caption", "файл повреждён: ")) + why;
}

// A block's name, in the words of the block captions ("нет блока %1"): "метаданных", "значений
// Series5", "меток Series5".
CaptionText MetadataBlock() {
  return {KALVEN6_CAPTION("Caption", "метаданных")};
}
CaptionText ValuesBlock(const std::string& series) {
  return {KALVEN6_CAPTION("Caption", "значений %1"), {series}};
}
CaptionText LabelsBlock(const std::string& series) {
  return {KALVEN6_CAPTION("Caption", "меток %1"), {series}};
}
// "файл повреждён: блок значений Series5: " and what is wrong inside the block.
CaptionMessage DamagedBlockText(const CaptionText& block, const CaptionMessage& why) {
  return DamagedText(CaptionText(KALVEN6_CAPTION("Caption", "блок %1: "), {}, {block}) + why);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Where a checked block's payload lies.
struct BlockSpan {
  // Counted from the start of the file and pointing past the block header, so payload() can seek
  // straight to it.
  uint64_t offset;
  uint64_t length;
};

// Reads the file's blocks in order, checking each against the bytes left and its checksums.
class BlockReader {
 public:
  // Neither the file nor `progress` is owned; both must stay alive while blocks are being checked.
  BlockReader(std::FILE* f, uint64_t size, const ProgressFn& progress)
      : f_(f), size_(size), progress_(progress) {}

  uint64_t offset() const { return offset_; }

  bool read(size_t n, uint8_t* into) {
    if (std::fread(into, 1, n, f_) != n) return false;
    // Moves only after a full read. Between calls the offset thus equals the file position and
    // does not pass size_, since callers ask for no more than is left.
    offset_ += n;
    return true;
  }

  // The payload of the next block, which must be `kind` for `series`; nullopt with `error`.
  std::optional<std::vector<uint8_t>> block(ChartBlockKind kind, uint32_t series,
                                            const CaptionText& name, CaptionMessage& error) {
    const std::optional<BlockSpan> span = check(kind, series, name, error);
    return span ? payload(*span, error) : std::nullopt;
  }

  // Checks the next block, which must be `kind` for `series`, header and payload against their
  // checksums, reading the payload through a small buffer (nothing the size of the block is
  // reserved before the block is known good); nullopt with `error`.
  std::optional<BlockSpan> check(ChartBlockKind kind, uint32_t series, const CaptionText& name,
                                 CaptionMessage& error) {
    // Cannot wrap below zero, as offset_ stays within size_. Nothing left at all means a missing
    // block, which gets its own message, apart from a header cut short.
    const uint64_t left = size_ - offset_;
    if (left == 0) {
      error = CaptionText(KALVEN6_CAPTION("Caption", "файл обрезан: нет блока %1"), {}, {name});
      return std::nullopt;
    }
    uint8_t header[kChartBlockHeaderSize];
    if (left < kChartBlockHeaderSize) {
      error = CaptionText(KALVEN6_CAPTION("Caption", "файл обрезан внутри заголовка блока %1"), {},
                          {name});
      return std::nullopt;
    }
    if (!read(sizeof header, header)) return readFailed(error);
    // The header's checksum comes before its fields are used, so a damaged length or kind is
    // reported as damage and not as a misplaced block.
    if (Get32(header + 20) != Crc32({header, 20})) {
      error = CaptionText(KALVEN6_CAPTION("Caption",
                                          "файл повреждён: контрольная сумма заголовка "
                                          "блока %1 не совпадает"),
                          {}, {name});
      return std::nullopt;
    }
    // Kind and series must match what the metadata calls for at this point, which catches intact
    // blocks that were swapped or repeated.
    if (Get32(header) != uint32_t(kind) || Get32(header + 4) != series) {
      error = CaptionText(KALVEN6_CAPTION("Caption", "файл повреждён: блок %1 не на своём месте"),
                          {}, {name});
      return std::nullopt;
    }
    const BlockSpan span{offset_, Get64(header + 8)};
    // Compared with the bytes left instead of adding length to offset_, because a length near the
    // top of 64 bits would overflow the sum and slip past the test.
    if (span.length > size_ - offset_) {
      error = CaptionText(
          KALVEN6_CAPTION("Caption", "файл обрезан в блоке %3 (%1 байт, осталось только %2)"),
          {std::to_string(span.length), std::to_string(size_ - offset_)}, {name});
      return std::nullopt;
    }
    constexpr uint64_t kChunk = 1 << 20;
    // At most 1 MiB, or less for a shorter payload. One of 2.5 MiB is read as 1, 1 and 0.5 MiB.
    std::vector<uint8_t> chunk(size_t(std::min(span.length, kChunk)));
    uint32_t crc = 0;
    for (uint64_t rest = span.length; rest > 0;) {
      const size_t n = size_t(std::min(rest, kChunk));
      if (!read(n, chunk.data())) return readFailed(error);
      // The running value is passed back in, so the pieces give the checksum of the payload as a
      // whole. An empty payload skips the loop and leaves 0, the CRC-32 of no bytes.
      crc = Crc32({chunk.data(), n}, crc);
      rest -= n;
      if (progress_) progress_(kCheckShare * double(offset_) / double(size_));
    }
    if (crc != Get32(header + 16)) {
      error = CaptionText(
          KALVEN6_CAPTION("Caption", "файл повреждён: контрольная сумма блока %1 не совпадает"), {},
          {name});
      return std::nullopt;
    }
    return span;
  }

  // The payload of a block check() passed, read again. The file stays open between the two
  // readings, and a save replaces a file by renaming over it, so the bytes are the ones checked.
  std::optional<std::vector<uint8_t>> payload(const BlockSpan& span, CaptionMessage& error) {
    if (::fseeko(f_, off_t(span.offset), SEEK_SET) != 0) return readFailed(error);
    // The length is known by now to fit in the file, so the allocation is bounded by the file's
    // size.
    std::vector<uint8_t> bytes(span.length);
    if (std::fread(bytes.data(), 1, bytes.size(), f_) != bytes.size()) return readFailed(error);
    // Puts the file back where offset_ says it is, so that the next check() continues with the
    // following block.
    if (::fseeko(f_, off_t(offset_), SEEK_SET) != 0) return readFailed(error);
    return bytes;
  }

  // Checking every block takes this share of the progress; decoding them the rest.
  static constexpr double kCheckShare = 0.5;

 private:
  std::nullopt_t readFailed(CaptionMessage& error) {
    error = ReadingFailedText();
    return std::nullopt;
  }

  std::FILE* f_;
  uint64_t size_;
  uint64_t offset_ = 0;
  const ProgressFn& progress_;
};

// The file header and the metadata block, checked, with the reason of the first fault in
// `error`; the series styles and view settings go into `loaded`.
std::optional<ParsedMetadata> ReadHead(const std::string& path, ChartFileRead& info,
                                       std::unique_ptr<std::FILE, FileCloser>& f,
                                       std::optional<BlockReader>& blocks, LoadedChart& loaded,
                                       const ProgressFn& progress, CaptionMessage& error) {
  const std::optional<uint64_t> size =
      ReadableFileSize(path, KALVEN6_CAPTION("Caption", "файл графика"), error);
  if (!size) return std::nullopt;
  f.reset(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = CannotOpenText();
    return std::nullopt;
  }
  // From here on this size is the bound for the blocks. `info` is filled step by step, so a
  // refused file still shows what was learned before the fault.
  info.bytes = *size;
  if (info.bytes == 0) {
    error = KALVEN6_CAPTION("Caption", "файл пуст");
    return std::nullopt;
  }
  blocks.emplace(f.get(), info.bytes, progress);
  uint8_t header[kChartFileHeaderSize];
  // A file shorter than the header is read as far as it goes, so that it can still be told apart
  // by its first bytes.
  const size_t head = size_t(std::min<uint64_t>(info.bytes, sizeof header));
  if (!blocks->read(head, header)) {
    error = ReadingFailedText();
    return std::nullopt;
  }
  // Compares only the bytes present: a file of the signature's first 5 bytes passes here and is
  // then reported as cut short, while 5 other bytes mean that it is no chart file.
  if (std::memcmp(header, kChartFileSignature.data(), std::min(head, kChartFileSignature.size()))) {
    error = KALVEN6_CAPTION("Caption", "не файл графика KALVEN6");
    return std::nullopt;
  }
  if (head < sizeof header) {
    error = KALVEN6_CAPTION("Caption", "файл обрезан внутри своего заголовка");
    return std::nullopt;
  }
  if (Get32(header + 12) != Crc32({header, 12})) {
    error =
        KALVEN6_CAPTION("Caption", "файл повреждён: контрольная сумма его заголовка не совпадает");
    return std::nullopt;
  }
  // Read after the checksum has matched, so a flipped bit does not pass for a newer version.
  info.version = Get32(header + 8);
  if (info.version > kChartFileVersion) {
    error = {KALVEN6_CAPTION("Caption",
                             "записан более новой станцией (формат файла графика %1; эта "
                             "станция читает формат %2)"),
             {std::to_string(info.version), std::to_string(kChartFileVersion)}};
    return std::nullopt;
  }
  if (info.version == 0) {
    error = KALVEN6_CAPTION("Caption", "файл повреждён: версии формата 0 не бывает");
    return std::nullopt;
  }

  std::optional<std::vector<uint8_t>> meta =
      blocks->block(ChartBlockKind::Metadata, kMetadataSeries, MetadataBlock(), error);
  if (!meta) return std::nullopt;
  // Separate from `error` and empty, as the metadata reader expects; its reason is then wrapped as
  // damage to the file.
  CaptionMessage why;
  std::optional<ParsedMetadata> parsed =
      ParseChartMetadata({reinterpret_cast<const char*>(meta->data()), meta->size()}, loaded, why);
  if (!parsed) {
    error = DamagedText(why);
    return std::nullopt;
  }
  info.station = parsed->station;
  uint64_t points = 0;
  uint64_t decodedBytes = 0;
  for (const StoredSeries& stored : parsed->series) {
    // Stored by table position, not by the order of the file.
    info.points[stored.position] = stored.points;
    loaded.series[stored.position].labelKind = stored.labels;
    points += stored.points;
    // Eight bytes a point, and four more when the series has labels. The limits on series and
    // points keep the sum far below 64 bits: 16 x 33554432 x 12 is about 6.4 billion.
    decodedBytes +=
        stored.points * (sizeof(double) + (stored.labels == LabelKind::None ? 0 : sizeof(int32_t)));
  }
  // A file of 1000000 bytes may declare 536870912 + 64000000 = 600870912 bytes. One full series
  // with labels takes 402653184 and passes; two take 805306368 and are refused.
  if (decodedBytes > kChartFileDecodedFloorBytes + info.bytes * kChartFileMaxExpansion) {
    error = {KALVEN6_CAPTION("Caption",
                             "файл повреждён: его метаданные объявляют точек %1, больше, "
                             "чем вмещает файл в %2 байт"),
             {std::to_string(points), std::to_string(info.bytes)}};
    return std::nullopt;
  }
  return parsed;
}

// The first time-of-day label that is not a millisecond of one day; nullopt if none.
std::optional<size_t> FirstOutsideADay(const std::vector<int32_t>& labels) {
  // 24 x 60 x 60 x 1000, so 86399999 is the last valid label. Points marked kNoLabel are skipped,
  // as they carry no time.
  constexpr int32_t kMsPerDay = 86400000;
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i] != ChartSeries::kNoLabel && (labels[i] < 0 || labels[i] >= kMsPerDay)) return i;
  return std::nullopt;
}

// The whole reading, with the reason of the first fault in `error`.
std::optional<LoadedChart> ReadChecked(const std::string& path, ChartFileRead& info,
                                       const ProgressFn& progress, CaptionMessage& error) {
  // Declared before `blocks`, which holds the bare pointer, so the file is closed only after the
  // block reader is gone.
  std::unique_ptr<std::FILE, FileCloser> f;
  std::optional<BlockReader> blocks;
  LoadedChart loaded;
  const std::optional<ParsedMetadata> parsed =
      ReadHead(path, info, f, blocks, loaded, progress, error);
  if (!parsed) return std::nullopt;
  // Every block is checked before any is decompressed or any memory is reserved for a series.
  struct Checked {
    BlockSpan values;
    std::optional<BlockSpan> labels;
  };
  std::vector<Checked> checked;
  // The index in the metadata's list is the series number a block header must carry; the table
  // position serves only for the name.
  for (uint32_t index = 0; index < parsed->series.size(); ++index) {
    const StoredSeries& stored = parsed->series[index];
    const std::string name = kSeriesTable[stored.position].name;
    const std::optional<BlockSpan> values =
        blocks->check(ChartBlockKind::Values, index, ValuesBlock(name), error);
    if (!values) return std::nullopt;
    std::optional<BlockSpan> labels;
    // A series without labels has no labels block, so looking for one would take the next series'
    // values for a misplaced block.
    if (stored.labels != LabelKind::None) {
      labels = blocks->check(ChartBlockKind::Labels, index, LabelsBlock(name), error);
      if (!labels) return std::nullopt;
    }
    checked.push_back({*values, labels});
  }
  // The checked blocks must account for the file to its last byte; anything after them is refused.
  if (blocks->offset() != info.bytes) {
    error = {KALVEN6_CAPTION("Caption", "файл повреждён: за последним блоком лишние байты (%1)"),
             {std::to_string(info.bytes - blocks->offset())}};
    return std::nullopt;
  }

  CaptionMessage why;
  for (uint32_t index = 0; index < parsed->series.size(); ++index) {
    const StoredSeries& stored = parsed->series[index];
    LoadedSeries& s = loaded.series[stored.position];
    const std::string name = kSeriesTable[stored.position].name;
    // Loaded one at a time, so only one compressed payload is in memory at once.
    std::optional<std::vector<uint8_t>> payload = blocks->payload(checked[index].values, error);
    if (!payload) return std::nullopt;
    // The count comes from the metadata, so a payload that decodes to another number of points is
    // refused.
    std::optional<std::vector<double>> y = DecodeValues(*payload, stored.points, why);
    if (!y) {
      error = DamagedBlockText(ValuesBlock(name), why);
      return std::nullopt;
    }
    s.y = std::move(*y);
    if (checked[index].labels) {
      payload = blocks->payload(*checked[index].labels, error);
      if (!payload) return std::nullopt;
      std::optional<std::vector<int32_t>> labels = DecodeLabels(*payload, stored.points, why);
      if (!labels) {
        error = DamagedBlockText(LabelsBlock(name), why);
        return std::nullopt;
      }
      // Only times of day have a range to check; number labels are taken as decoded.
      if (stored.labels == LabelKind::TimeOfDay) {
        if (const std::optional<size_t> at = FirstOutsideADay(*labels)) {
          error = DamagedBlockText(
              LabelsBlock(name),
              {KALVEN6_CAPTION("Caption", "время точки %1 (%2 мс) не в пределах суток"),
               {std::to_string(*at), std::to_string((*labels)[*at])}});
          return std::nullopt;
        }
      }
      s.labelKind = stored.labels;
      s.labels = std::move(*labels);
    }
    // Decoding fills the second half: with 16 series the first one done reports 0.5 + 0.5 x 1/16 =
    // 0.53125 and the last one 1.
    if (progress)
      progress(BlockReader::kCheckShare +
               (1.0 - BlockReader::kCheckShare) * double(index + 1) / double(checked.size()));
  }
  return loaded;
}

}  // namespace

ChartFileRead ReadChartFile(const std::string& path, const ProgressFn& progress) {
  ChartFileRead info;
  info.path = ChartFilePath(path);
  CaptionMessage error;
  info.chart =
      RefusingExceptions([&] { return ReadChecked(info.path, info, progress, error); }, error);
  // The path is put in front here, so the messages from the steps below need not name the file.
  if (!info.chart) info.error = CaptionMessage::Plain(info.path + ": ") + error;
  return info;
}

ChartFileRead ReadChartFileInfo(const std::string& path) {
  ChartFileRead info;
  info.path = ChartFilePath(path);
  CaptionMessage error;
  std::unique_ptr<std::FILE, FileCloser> f;
  std::optional<BlockReader> blocks;
  LoadedChart loaded;
  // Only the head is read, so the data blocks stay unchecked and the series in the result have
  // their settings but no values.
  const bool read = RefusingExceptions(
      [&] { return ReadHead(info.path, info, f, blocks, loaded, {}, error).has_value(); }, error);
  if (read)
    info.chart = std::move(loaded);
  else
    info.error = CaptionMessage::Plain(info.path + ": ") + error;
  return info;
}

ChartFileResult ImportChartFile(Chart& chart, const std::string& path, const ProgressFn& progress) {
  ChartFileRead read = ReadChartFile(path, progress);
  ChartFileResult result;
  result.path = read.path;
  // Leaves before the chart is touched, so a refused file does not change what it shows.
  if (!read.chart) {
    result.message = read.error;
    return result;
  }
  // Added up before the loaded chart is moved into ImportIntoChart, after which its series can no
  // longer be relied on.
  size_t points = 0;
  for (const LoadedSeries& s : read.chart->series) points += s.y.size();
  result.seriesCount = read.chart->seriesLoaded;
  ImportIntoChart(chart, std::move(*read.chart));
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Загружен %1: серий %2, точек %3"),
                    {result.path, std::to_string(result.seriesCount), std::to_string(points)}};
  return result;
}

}  // namespace kalven6
