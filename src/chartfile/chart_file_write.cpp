/*
 * Writes a chart as a binary file: a checksummed file header, one metadata block, then for each
 * series a values block and, where it has labels, a labels block. The limits are checked before
 * the output is opened, so a chart that cannot be stored is refused without touching the disk. All
 * bytes go through one `ReplacingFile`, and success is reported only once its commit has
 * succeeded.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "base/crc32.h"
#include "base/replacing_file.h"
#include "chart/recording_span.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_file_blocks.h"
#include "chartfile/chart_file_format.h"
#include "chartfile/chart_file_metadata.h"
#include "chartfile/export_name.h"

namespace kalven6 {

namespace {

// Least significant byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02
// 01.
void Put32(uint8_t* at, uint32_t v) {
  for (int k = 0; k < 4; ++k) at[k] = uint8_t(v >> (8 * k));
}

void Put64(uint8_t* at, uint64_t v) {
  for (int k = 0; k < 8; ++k) at[k] = uint8_t(v >> (8 * k));
}

// Header fields by offset: kind 0, series 4, payload length 8, payload checksum 16, header
// checksum 20. The payload must be complete in memory, because its length and checksum are written
// ahead of it.
bool WriteBlock(std::FILE* f, ChartBlockKind kind, uint32_t series,
                std::span<const uint8_t> payload) {
  uint8_t header[kChartBlockHeaderSize];
  Put32(header, uint32_t(kind));
  Put32(header + 4, series);
  Put64(header + 8, payload.size());
  Put32(header + 16, Crc32(payload));
  // Covers the 20 bytes before it, the payload's checksum among them, so it has to be filled in
  // last.
  Put32(header + 20, Crc32({header, 20}));
  return std::fwrite(header, 1, sizeof header, f) == sizeof header &&
         std::fwrite(payload.data(), 1, payload.size(), f) == payload.size();
}

}  // namespace

std::string ChartFilePath(const std::string& path) {
  return WithExtension(path, kChartFileExtension);
}

ChartFileResult ExportChartFile(const SeriesStore& store, const ViewSnapshot& view,
                                const std::string& path, const ProgressFn& progress) {
  ChartFileResult result;
  result.path = ChartFilePath(path);
  for (int p = 0; p < kSeriesCount; ++p) {
    // A series of exactly `kMaxChartFilePoints` points still passes.
    if (store.series(p).count() <= kMaxChartFilePoints) continue;
    result.message = {KALVEN6_CAPTION("Caption",
                                      "%1: в %2 больше %3 точек, слишком много для "
                                      "файла графика"),
                      {result.path, kSeriesTable[p].name, std::to_string(kMaxChartFilePoints)}};
    return result;
  }
  size_t longest = 0;
  for (int p = 0; p < kSeriesCount; ++p) longest = std::max(longest, store.series(p).count());
  // A reader would refuse the file: the chart stays on screen, to be saved in another form.
  if (const std::optional<CaptionMessage> fault =
          RecordingTimeFault(store.gaps(), store.segments(), int64_t(longest))) {
    result.message =
        CaptionMessage{KALVEN6_CAPTION("Caption",
                                       "%1: не сохранён, файл графика не может хранить "
                                       "время этой записи: "),
                       {result.path}} +
        *fault;
    return result;
  }
  ReplacingFile out(result.path);
  if (!out.open()) {
    result.message = out.error();
    return result;
  }
  std::FILE* f = out.file();
  uint8_t header[kChartFileHeaderSize];
  std::memcpy(header, kChartFileSignature.data(), kChartFileSignature.size());
  Put32(header + 8, kChartFileVersion);
  // Covers bytes 0 to 11, so the signature and the version must be in place first.
  Put32(header + 12, Crc32({header, 12}));
  const std::string metadata = ChartMetadataText(store, view);
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
            WriteBlock(f, ChartBlockKind::Metadata, kMetadataSeries,
                       {reinterpret_cast<const uint8_t*>(metadata.data()), metadata.size()});
  size_t points = 0;
  for (int p = 0; p < kSeriesCount && ok; ++p) {
    const ChartSeries& s = store.series(p);
    points += s.count();
    ok = WriteBlock(f, ChartBlockKind::Values, uint32_t(p), EncodeValues(s));
    if (ok && s.hasLabels())
      ok = WriteBlock(f, ChartBlockKind::Labels, uint32_t(p), EncodeLabels(s));
    // Progress counts finished series, not bytes: with sixteen series the first one reports
    // 0.0625, however long it is.
    if (progress) progress(double(p + 1) / kSeriesCount);
  }
  if (!ok) {
    result.message = {KALVEN6_CAPTION("Caption", "Запись %1 не удалась: %2"),
                      {result.path, std::strerror(errno)}};
    return result;
  }
  // Buffered output may reach the disk only here, so this can fail although each write before it
  // succeeded.
  if (!out.commit()) {
    result.message = out.error();
    return result;
  }
  result.ok = true;
  result.seriesCount = kSeriesCount;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: серий %2, точек %3"),
                    {result.path, std::to_string(kSeriesCount), std::to_string(points)}};
  return result;
}

}  // namespace kalven6
