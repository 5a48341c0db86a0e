// The chart file loader and the CSV import behind "Импорт": any bytes on disk are either refused
// with a message, leaving the chart exactly as it was, or loaded completely; a loaded chart
// affords what the window and the tools do with it (its epoch table, every epoch's and sample's
// date, the CSV and epoch exports) and saves and loads again to the same points. The metadata
// parser and the block decoders also get the bytes directly, so their faults show without a
// checksum to get past first.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "chart/chart.h"
#include "chart/recording_span.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_file_blocks.h"
#include "chartfile/chart_file_metadata.h"
#include "chartfile/epoch_csv.h"
#include "fuzz/fuzz_checks.h"

using namespace kalven6;
using kalven6::fuzz::Require;

namespace {

// A file in a folder of this process's own.
std::string Scratch(const char* name) {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = std::filesystem::temp_directory_path() /
                                    ("kalven6_chart_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return (dir / name).string();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Require(f != nullptr, "the scratch file can be written");
  if (size != 0) Require(std::fwrite(data, 1, size, f) == size, "the scratch file is written");
  std::fclose(f);
}

// A chart with a few known points, to see that a refused file leaves it alone.
struct Known {
  SampleCount count;
  Chart chart{count};
  Known() {
    for (int k = 0; k < 3; ++k) {
      SampleValues v{};
      v[PosSeries5] = 0.5 + k;
      chart.store().AppendSample(v, k * 125);
      ++count.GlobalDataLen;
    }
  }
  bool unchanged() const {
    return count.GlobalDataLen == 3 && chart.store().series(PosSeries5).count() == 3 &&
           chart.store().series(PosSeries5).y(2) == 2.5 &&
           chart.view().bottom() == AxisRange{0.0, 10.0} && chart.store().gaps().empty();
  }
};

// A date as the exports write it: four-digit years only.
void RequireWritableDate(const std::optional<LocalInstant>& at) {
  if (at) Require(FormatLocalInstant(*at).find('-') == 4, "a date has a four-digit year");
}

// What the night review, the axis and the tools do with a loaded chart: its size follows its
// samples and at most a recording's span of time.
void Reckon(const SeriesStore& store) {
  const NightEpochs epochs = EpochsOf(store);
  const int64_t samples = EpochSampleRange(store);
  Require(int64_t(epochs.epochs().size()) <=
              (samples + kMaxRecordingSpanMs * 16 / 1000) / kEpochSlots + 2,
          "the epoch table follows the samples and a recording's span");
  for (const Epoch& e : epochs.epochs()) RequireWritableDate(EpochStartTime(store, e));
  for (int64_t i = 0; i < samples; ++i) RequireWritableDate(store.timeAt(i));
  Require(ExportChartCsv(store, Scratch("out.csv")).ok, "a loaded chart exports as CSV");
  Require(ExportEpochCsv(store, epochs, ScoreNight(epochs), Scratch("epochs.csv")).ok,
          "its epochs export");
}

void CheckLoaded(Known& k, const ChartFileResult& r) {
  if (!r.ok) {
    Require(!r.message.empty(), "a refusal says why");
    Require(k.unchanged(), "a refused file leaves the chart as it was");
    return;
  }
  size_t longest = 0;
  for (int p = 0; p < kSeriesCount; ++p)
    longest = std::max(longest, k.chart.store().series(p).count());
  Require(size_t(k.count.GlobalDataLen) == longest, "live data continues behind the points");
  Reckon(k.chart.store());
  // What was loaded saves and loads again to the same points.
  const std::string again = Scratch("again.tee");
  Require(ExportChartFile(k.chart.store(), k.chart.view().snapshot(), again).ok,
          "a loaded chart can be saved");
  SampleCount count;
  Chart reloaded(count);
  Require(ImportChartFile(reloaded, again).ok, "a saved chart loads");
  for (int p = 0; p < kSeriesCount; ++p) {
    const ChartSeries& a = k.chart.store().series(p);
    const ChartSeries& b = reloaded.store().series(p);
    Require(a.count() == b.count(), "the point counts survive saving");
    for (size_t i = 0; i < a.count(); ++i)
      Require(std::bit_cast<uint64_t>(a.y(i)) == std::bit_cast<uint64_t>(b.y(i)),
              "the values survive saving");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Scratch("input.tee");
  WriteFile(path, data, size);
  {
    Known k;
    CheckLoaded(k, ImportChartFile(k.chart, path));
  }
  {
    Known k;
    CheckLoaded(k, ImportChartCsv(k.chart, path));
  }

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    LoadedChart loaded;
    CaptionMessage error;
    if (!ParseChartMetadata(text, loaded, error))
      Require(!error.empty(), "a refused metadata says why");
  }
  // The first byte picks a point count; the rest is a block payload.
  if (size > 0) {
    const std::span<const uint8_t> payload(data + 1, size - 1);
    CaptionMessage error;
    const size_t count = data[0];
    if (const auto y = DecodeValues(payload, count, error)) Require(y->size() == count, "values");
    if (const auto l = DecodeLabels(payload, count, error)) Require(l->size() == count, "labels");
  }
  return 0;
}
