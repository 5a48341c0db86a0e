// A soak, not run by default (bench/soak.sh runs it): the station, offscreen, at the full line rate
// of the module port for KALVEN6_SOAK_MINUTES minutes (default 1). It prints a line a minute and
// the figures at the end, and checks that every frame the emulator made arrived, that the chart
// keeps within its 150 bytes per sample (and so does the process' growth), that every log stays
// within its bound, and that the process grew by no more than the chart did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "chart/chart.h"
#include "chart/chunked_column.h"
#include "e2e/flooded_station.h"
#include "shell/qt/main_form.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

constexpr double kChartBytesPerSampleTarget = 150.0;
// What besides the chart may grow: the logs filling up to their bounds, the allocator's slack.
constexpr double kOtherGrowthBytes = 24.0 * 1024 * 1024;

double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * double(sysconf(_SC_PAGESIZE));
}

double ChartBytes(const Chart& chart) {
  double bytes = 0;
  for (int p = 0; p < kSeriesCount; ++p) bytes += double(chart.store().series(p).bytesReserved());
  return bytes;
}

int SoakMinutes() {
  const char* text = std::getenv("KALVEN6_SOAK_MINUTES");
  return text ? std::max(1, std::atoi(text)) : 1;
}

TEST(StationSoak, DISABLED_FloodHoldsEveryFrameWithinBoundedMemory) {
  testing::FloodedStation flood("kalven6-soak-emulator.log");
  ASSERT_TRUE(flood.ok());
  TForm1& form = flood.form();
  const Chart& chart = form.station().chart();
  const SampleCount& count = form.station().sampleCount();
  const StationLogs& logs = form.station().logs();
  testing::SpinUntil([] { return false; }, 10000);  // past start-up allocations

  const double rss0 = ResidentBytes();
  const double chart0 = ChartBytes(chart);
  const int32_t samples0 = count.GlobalDataLen;
  const int minutes = SoakMinutes();
  for (int m = 1; m <= minutes; ++m) {
    testing::SpinUntil([] { return false; }, 60000);
    std::printf(
        "soak minute %d: %d samples, RSS %.1f MiB, chart %.1f MiB, logs IN %zu status %zu "
        "OUT %zu\n",
        m, count.GlobalDataLen, ResidentBytes() / 1048576.0, ChartBytes(chart) / 1048576.0,
        logs.in.size(), logs.status.size(), logs.out.size());
    std::fflush(stdout);
  }

  const double rssGrowth = ResidentBytes() - rss0;
  const double chartGrowth = ChartBytes(chart) - chart0;
  const double grownBy = double(count.GlobalDataLen - samples0);
  const std::optional<long> made = flood.StopAndCountFramesSent();
  ASSERT_TRUE(made);
  const long sent = *made;
  const double samples = double(count.GlobalDataLen);
  const long received = count.GlobalDataLen / 2;
  // The chart takes its memory a chunk of samples at a time: its cost per sample counts the room
  // it has taken, not the few samples in its newest chunk.
  constexpr double kChunk = double(ChunkedColumn<double>::kChunkSize);
  const double chartPerSample = ChartBytes(chart) / (std::ceil(samples / kChunk) * kChunk);
  const double rssPerSample = rssGrowth / grownBy;
  std::printf(
      "soak: %d min, frames sent %ld, received %ld; chart %.1f B/sample, RSS growth %.1f "
      "MiB (%.1f B/sample) against chart growth %.1f MiB; logs IN %zu status %zu OUT "
      "%zu\n",
      minutes, sent, received, chartPerSample, rssGrowth / 1048576.0, rssPerSample,
      chartGrowth / 1048576.0, logs.in.size(), logs.status.size(), logs.out.size());

  EXPECT_EQ(received, sent);
  EXPECT_LE(chartPerSample, kChartBytesPerSampleTarget);
  EXPECT_LE(rssPerSample, kChartBytesPerSampleTarget);
  EXPECT_LE(logs.in.size(), StationLogs::kInLimit + 2);
  EXPECT_LE(logs.status.size(), StationLogs::kKeptLines);
  EXPECT_LE(logs.out.size(), StationLogs::kKeptLines);
  EXPECT_LE(rssGrowth, chartGrowth + kOtherGrowthBytes);
}

}  // namespace
}  // namespace kalven6
