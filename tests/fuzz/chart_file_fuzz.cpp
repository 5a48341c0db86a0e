// The chart file loader and the CSV import behind "Импорт": any bytes on disk are either refused
// with a message, leaving the chart exactly as it was, or loaded completely, and a loaded chart
// saves and loads again to the same points. The metadata parser and the block decoders also get
// the bytes directly, so their faults show without a checksum to get past first.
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
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_file_blocks.h"
#include "chartfile/chart_file_metadata.h"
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
    std::string error;
    if (!ParseChartMetadata(text, loaded, error))
      Require(!error.empty(), "a refused metadata says why");
  }
  // The first byte picks a point count; the rest is a block payload.
  if (size > 0) {
    const std::span<const uint8_t> payload(data + 1, size - 1);
    std::string error;
    const size_t count = data[0];
    if (const auto y = DecodeValues(payload, count, error)) Require(y->size() == count, "values");
    if (const auto l = DecodeLabels(payload, count, error)) Require(l->size() == count, "labels");
  }
  return 0;
}
