// Hostile chart files: small files made to cost a reader gigabytes, minutes or its life (points
// declared far beyond the bytes, long texts, numbers beyond a double, long lists, centuries of
// lost time, impossible dates). Each is refused with a message naming its field, or loaded and then
// costs no more than its samples: reading, import, epoch table, every sample's date and the
// exports run in a child whose memory has a ceiling.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/crc32.h"
#include "chart/chart_fixture.h"
#include "chart/recording_span.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_file_format.h"
#include "chartfile/chart_file_metadata.h"
#include "chartfile/epoch_csv.h"
#include "chartfile/night_summary.h"

namespace kalven6::testing {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A zstd frame of `size` zero bytes: a few bytes per 128 KB, as a hostile file would hold.
Bytes ZeroFrame(size_t size) {
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ZSTD_CCtx_setPledgedSrcSize(cctx, size);
  const std::vector<uint8_t> zeros(1 << 20);
  Bytes frame;
  std::vector<uint8_t> out(ZSTD_CStreamOutSize());
  for (size_t left = size;;) {
    const size_t n = std::min(left, zeros.size());
    left -= n;
    ZSTD_inBuffer in{zeros.data(), n, 0};
    const ZSTD_EndDirective end = left == 0 ? ZSTD_e_end : ZSTD_e_continue;
    size_t pending = 0;
    do {
      ZSTD_outBuffer o{out.data(), out.size(), 0};
      pending = ZSTD_compressStream2(cctx, &o, &in, end);
      frame.insert(frame.end(), out.begin(), out.begin() + long(o.pos));
    } while (end == ZSTD_e_end ? pending != 0 : in.pos < in.size);
    if (left == 0) break;
  }
  ZSTD_freeCCtx(cctx);
  return frame;
}

void Append32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
}

void AppendBlock(Bytes& file, ChartBlockKind kind, uint32_t series, const Bytes& payload) {
  const size_t at = file.size();
  Append32(file, uint32_t(kind));
  Append32(file, series);
  Append32(file, uint32_t(payload.size()));
  Append32(file, uint32_t(uint64_t(payload.size()) >> 32));
  Append32(file, Crc32(payload));
  Append32(file, Crc32({file.data() + at, 20}));
  file.insert(file.end(), payload.begin(), payload.end());
}

// A chart file whose every series declares `points` zero points (values and Series16's labels
// compressed to almost nothing), with valid checksums unless `spoilLast`; `title` names Series5,
// and `edit` changes the metadata's text.
Bytes HostileFile(size_t points, bool spoilLast, const std::string& title = "S5",
                  const std::function<void(std::string&)>& edit = {}) {
  SampleCount state;
  Chart small(state);
  small.store().AppendSample(SampleValues{}, 0);
  small.store().setStyle(PosSeries5, {title, 1, 2, 3, 1});
  std::string metadata = ChartMetadataText(small.store(), small.view().snapshot());
  for (size_t at = 0; (at = metadata.find("\"points\":1", at)) != std::string::npos; ++at)
    metadata.replace(at, 10, "\"points\":" + std::to_string(points));
  if (edit) edit(metadata);
  Bytes file(kChartFileSignature.begin(), kChartFileSignature.end());
  Append32(file, kChartFileVersion);
  Append32(file, Crc32({file.data(), 12}));
  AppendBlock(file, ChartBlockKind::Metadata, kMetadataSeries,
              Bytes(metadata.begin(), metadata.end()));
  const Bytes values = ZeroFrame(points * 8);
  const Bytes labels = ZeroFrame(points);
  for (int p = 0; p < kSeriesCount; ++p) {
    AppendBlock(file, ChartBlockKind::Values, uint32_t(p), values);
    if (small.store().series(p).hasLabels())
      AppendBlock(file, ChartBlockKind::Labels, uint32_t(p), labels);
  }
  if (spoilLast) file[file.size() - 2] ^= 0x01;
  return file;
}

// Runs `work` in a child process whose address space may grow by `bytes` at most (not in a
// sanitizer build, whose shadow memory needs terabytes of address space); its exit status.
int InChildWithMemoryCeiling(size_t bytes, const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
#ifndef KALVEN6_SANITIZE
    std::ifstream status("/proc/self/status");
    size_t usedKb = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0) usedKb = std::stoul(line.substr(7));
    const rlimit ceiling{usedKb * 1024 + bytes, usedKb * 1024 + bytes};
    ::setrlimit(RLIMIT_AS, &ceiling);
#endif
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `count` copies of `item`, separated by commas.
std::string Repeated(const std::string& item, size_t count) {
  std::string text;
  text.reserve(count * (item.size() + 1));
  for (size_t k = 0; k < count; ++k) text += (k ? "," : "") + item;
  return text;
}

// An edit of the metadata text: `from` (which must be there) replaced by `to`.
std::function<void(std::string&)> Replacing(std::string from, std::string to) {
  return [from, to](std::string& text) {
    const size_t at = text.find(from);
    if (at == std::string::npos) std::abort();
    text.replace(at, from.size(), to);
  };
}

std::function<void(std::string&)> WithGaps(const std::string& items) {
  return Replacing("\"gaps\":[]", "\"gaps\":[" + items + "]");
}

std::function<void(std::string&)> WithSegments(const std::string& items) {
  return Replacing("\"segments\":[{\"firstSample\":0}]", "\"segments\":[" + items + "]");
}

std::string Gap(int64_t sample, const std::string& lostMs) {
  return "{\"sample\":" + std::to_string(sample) + ",\"text\":\"g\",\"lostMs\":" + lostMs + "}";
}

std::string Segment(int64_t first, int64_t utcMs, int32_t offsetS) {
  return "{\"firstSample\":" + std::to_string(first) + ",\"startUtcMs\":" + std::to_string(utcMs) +
         ",\"utcOffsetS\":" + std::to_string(offsetS) + "}";
}

// 2026-12-16T21:30:00Z
constexpr int64_t kNightUtcMs = 1'797'456'600'000;
constexpr int64_t kDayMs = 86'400'000;

// What a loaded chart must still afford: the import, its epoch table, the date of every epoch and
// sample (four-digit years only), the CSV, epoch CSV and chart file exports. 0 when it does.
int LoadAndReckon(const fs::path& path, const fs::path& dir) {
  SampleCount count;
  Chart chart(count);
  if (!ImportChartFile(chart, path.string()).ok) return 3;
  const SeriesStore& store = chart.store();
  const NightEpochs epochs = EpochsOf(store);
  const auto fourDigitYear = [](const std::optional<LocalInstant>& at) {
    return !at || FormatLocalInstant(*at).find('-') == 4;
  };
  for (const Epoch& e : epochs.epochs())
    if (!fourDigitYear(EpochStartTime(store, e))) return 4;
  for (int64_t i = 0; i < EpochSampleRange(store); ++i)
    if (!fourDigitYear(store.timeAt(i))) return 4;
  if (!ExportChartCsv(store, (dir / "out.csv").string()).ok) return 5;
  if (!ExportEpochCsv(store, epochs, ScoreNight(epochs), (dir / "epochs.csv").string()).ok)
    return 6;
  if (!ExportChartFile(store, chart.view().snapshot(), (dir / "again.tee").string()).ok) return 7;
  if (!ExportNightSummary({path.string()}, {}, (dir / "summary.csv").string()).ok) return 8;
  return 0;
}

class HostileChartFileTest : public ChartFilesFixture {};

// Files that declare far more than they hold, texts no window can lay out, numbers and lists no
// recording has: refused with little memory and at once (every block's checksum is checked before
// any block is decompressed, the declared points are weighed against the file's size before
// anything is reserved, the metadata is read in one pass and its time line checked as a whole), or
// loaded and cheap. The description (--info) refuses the same metadata in the same words.
TEST_F(HostileChartFileTest, AreRefusedOrLoadedWithinAMemoryCeiling) {
  const std::string month = std::to_string(kMaxRecordingSpanMs);
  const struct {
    const char* name;
    Bytes file;
    const char* message;  // nullptr: loaded, and cheap to reckon with
  } cases[] = {
      // 137 KB declaring 16 x 2^25 points (4.3 GB decoded), its last checksum wrong.
      {"too much declared, last checksum bad", HostileFile(size_t(1) << 25, true),
       "больше, чем вмещает файл в"},
      {"too much declared, checksums right", HostileFile(size_t(1) << 25, false),
       "больше, чем вмещает файл в"},
      // Within what any file may declare (415 MB decoded); the last block spoilt.
      {"last checksum bad", HostileFile(size_t(3) << 20, true),
       "контрольная сумма блока значений Series14 не совпадает"},
      {"a 20 MB title", HostileFile(4, false, std::string(20 << 20, 'x')),
       "метаданные: Series5: \"title\" длиннее 256 символов"},
      {"a title of 257 characters", HostileFile(4, false, std::string(257, 'x')),
       "\"title\" длиннее 256 символов"},
      {"a number beyond a double",
       HostileFile(4, false, "S5", Replacing("\"min\":0.0", "\"min\":1e999")),
       "метаданные: bottomAxis.min: 1e999 — за пределами диапазона числа"},
      {"a number beyond a double in a list",
       HostileFile(4, false, "S5", WithGaps(Gap(1, "0") + "," + Gap(2, "-1e999"))),
       "метаданные: gaps[1].lostMs: -1e999 — за пределами диапазона числа"},
      {"100 gaps of 10^15 ms", HostileFile(4, false, "S5", WithGaps(Repeated(Gap(1, "1e15"), 100))),
       "метаданные: пропуск: \"lostMs\" вне допустимых пределов"},
      {"900 gaps of 31 days", HostileFile(4, false, "S5", WithGaps(Repeated(Gap(1, month), 900))),
       "метаданные: пропуски: их потерянное время в сумме больше 31 дн."},
      {"gaps out of order", HostileFile(4, false, "S5", WithGaps(Gap(3, "0") + "," + Gap(1, "0"))),
       "метаданные: пропуск 2: не по порядку отсчётов"},
      {"segments a month apart",
       HostileFile(4, false, "S5",
                   WithSegments(Segment(0, kNightUtcMs, 0) + "," +
                                Segment(2, kNightUtcMs + 32 * kDayMs, 0))),
       "метаданные: сегменты: запись длилась бы больше 31 дн."},
      {"segments dated backwards",
       HostileFile(
           4, false, "S5",
           WithSegments(Segment(0, kNightUtcMs, 0) + "," + Segment(2, kNightUtcMs - 3'600'000, 0))),
       "метаданные: сегмент 2: он начинается раньше сегмента перед ним"},
      {"a start in the year 10000 in its local time",
       HostileFile(4, false, "S5", WithSegments(Segment(0, kLatestInstantMs, 3600))),
       "метаданные: сегмент 1: его начало — не дата между 1970 и 9999 годами по его местному "
       "времени"},
      {"a start before 1970", HostileFile(4, false, "S5", WithSegments(Segment(0, -6'000'000, 0))),
       "метаданные: сегмент 1: его начало — не дата между 1970 и 9999 годами"},
      {"an offset of +01:00:37",
       HostileFile(4, false, "S5", WithSegments(Segment(0, kNightUtcMs, 3637))),
       "метаданные: сегмент 1: его смещение от UTC — не целое число минут"},
      {"samples past the year 9999",
       HostileFile(4, false, "S5", WithSegments(Segment(0, kLatestInstantMs - 100, 0))),
       "метаданные: сегменты: последний отсчёт записи пришёлся бы на время после 9999 года"},
      {"a bottom axis at -1e308",
       HostileFile(4, false, "S5", Replacing("\"min\":0.0", "\"min\":-1e308")),
       "метаданные: bottomAxis: за пределами отсчётов, которые вмещает график"},
      {"a cursor at 1e300", HostileFile(4, false, "S5", Replacing("\"x\":0.0", "\"x\":1e300")),
       "метаданные: cursor: \"x\" выходит за пределы отсчётов, которые вмещает график"},
      {"100,000 marks",
       HostileFile(
           4, false, "S5",
           Replacing("\"marks\":[]",
                     "\"marks\":[" + Repeated("{\"sample\":3,\"text\":\"m\"}", 100'000) + "]")),
       nullptr},
      {"300,000 gaps that lost nothing",
       HostileFile(4, false, "S5", WithGaps(Repeated(Gap(2, "0"), 300'000))), nullptr},
      {"a gap of 30 days",
       HostileFile(4, false, "S5", WithGaps(Gap(2, std::to_string(30 * kDayMs)))), nullptr},
      {"an object of 200,000 members",
       HostileFile(4, false, "S5",
                   Replacing("\"marks\":[]",
                             [] {
                               std::string members;
                               for (int k = 0; k < 200'000; ++k)
                                 members += (k ? ",\"m" : "\"m") + std::to_string(k) + "\":0";
                               return "\"marks\":[],\"extra\":{" + members + "}";
                             }())),
       nullptr},
      {"lists nested 100,000 deep",
       HostileFile(4, false, "S5",
                   Replacing("\"marks\":[]", "\"marks\":[],\"deep\":" + std::string(100'000, '[') +
                                                 std::string(100'000, ']'))),
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "hostile.tee";
    WriteBytes(path, c.file);
    const int status = InChildWithMemoryCeiling(size_t(256) << 20, [&] {
      const ChartFileRead read = ReadChartFile(path.string());
      if (!c.message)
        return read.chart ? LoadAndReckon(path, dir)
                          : (std::fprintf(stderr, "%s\n", read.error.text().c_str()), 3);
      if (read.chart) return 2;
      // The description reads the metadata alone: it refuses the metadata's faults alike.
      std::vector<std::string> errors = {read.error.text()};
      if (std::string_view(c.message).starts_with("метаданные"))
        errors.push_back(ReadChartFileInfo(path.string()).error.text());
      for (const std::string& error : errors) {
        if (error.find(c.message) == std::string::npos) {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 1;
        }
      }
      return 0;
    });
    EXPECT_EQ(status, 0) << "2: loaded, 1: another message, 3-7: loaded but not reckoned with "
                            "(3: refused, 4: a year not of four digits, 5-7: an export failed), "
                            "-1: ended (by the ceiling, or a crash)";
  }
  // A title of 256 characters (Cyrillic: 512 bytes) is a title.
  std::string cyrillic;
  for (int k = 0; k < 256; ++k) cyrillic += "ж";
  WriteBytes(dir / "fine.tee", HostileFile(4, false, cyrillic));
  const ChartFileRead fine = ReadChartFile((dir / "fine.tee").string());
  EXPECT_TRUE(fine.chart) << fine.error;
}

}  // namespace
}  // namespace kalven6::testing
