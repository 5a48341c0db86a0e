// A chart over a fresh sample count, with helpers to fill it with known samples.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "base/clock.h"
#include "base/local_instant.h"
#include "base/orientation_sink.h"
#include "chart/chart.h"

namespace kalven6::testing {

// Sample k carries value base(p) + k in the series at position p.
inline double KnownValue(int position, int64_t k) {
  return position * 1000.0 + double(k);
}

struct ArrowRecorder : OrientationSink {
  int calls = 0;
  float x = 0, y = 0, z = 0;
  void SetArrowDirection(float ax, float ay, float az) override {
    ++calls;
    x = ax;
    y = ay;
    z = az;
  }
};

// Appends every point of `from` to the same series of `to`.
inline void CopyPoints(const Chart& from, Chart& to) {
  for (int p = 0; p < kSeriesCount; ++p)
    for (size_t i = 0; i < from.store().series(p).count(); ++i)
      to.store().editSeries(p).append(from.store().series(p).y(i));
}

// A copy of everything a command may change in the store: every point, label and label kind of
// every series, and `GlobalDataLen`.
struct ChartCopy {
  std::array<SeriesPart, kSeriesCount> series;
  int32_t sampleCount = 0;
  bool operator==(const ChartCopy&) const = default;
};

inline ChartCopy CopyOf(const Chart& chart) {
  ChartCopy c;
  for (int p = 0; p < kSeriesCount; ++p)
    c.series[p] = chart.store().series(p).part(0, chart.store().series(p).count());
  c.sampleCount = chart.store().sampleCount();
  return c;
}

// A live recording on an injected clock, as the sample pipeline feeds the chart: `frames` frames
// 125 ms apart from `startUtcMs`, each frame's two samples labelled with the local time of day,
// the offset in force being offsetAt(utc) (a daylight-saving change when it changes). When
// `gapBefore` is a frame number, three frames are lost just before that frame.
struct LiveNight {
  int64_t startUtcMs = 0;
  int frames = 0;
  std::function<int32_t(int64_t)> offsetAt = [](int64_t) { return 0; };
  int gapBefore = -1;
};
inline void RecordLive(Chart& chart, const LiveNight& night) {
  ManualClock clock;
  chart.store().setLiveClock(&clock);
  int64_t utc = night.startUtcMs;
  for (int f = 0; f < night.frames; ++f) {
    if (f == night.gapBefore) utc += 3 * 125;
    clock.setWall(utc, night.offsetAt(utc));
    const int32_t n0 = chart.store().sampleCount();
    if (f == night.gapBefore)
      chart.store().NoteGap({n0, uint8_t(f), uint8_t(f + 3), clock.timeOfDayMs()});
    for (int k = 0; k < 2; ++k) {
      SampleValues v;
      for (int p = 0; p < kSeriesCount; ++p) v[p] = KnownValue(p, n0 + k);
      chart.store().AppendSample(v, clock.timeOfDayMs());
    }
    chart.store().setSampleCount(n0 + 2);
    utc += 125;
  }
  chart.store().setLiveClock(nullptr);
}

// Instants of the night tests.
inline constexpr int64_t kDec16At235940Utc = 1797465580000;  // 2026-12-16T23:59:40Z
inline constexpr int64_t kOct25At005940Utc = 1792889980000;  // 2026-10-25T00:59:40Z
// Central European time: summer time (+02:00) ends at 01:00 UTC on 25 October 2026.
inline int32_t CentralEurope(int64_t utcMs) {
  return utcMs < kOct25At005940Utc + 20'000 ? 7200 : 3600;
}

inline std::string TimeText(const Chart& chart, int64_t i) {
  const std::optional<LocalInstant> at = chart.store().timeAt(i);
  return at ? FormatLocalInstant(*at) : "unknown";
}

class ChartFixture : public ::testing::Test {
 protected:
  // Appends n known samples as the live path does (label = 1000 ms per sample) and counts them.
  void Fill(int n) {
    for (int k = 0; k < n; ++k) {
      SampleValues v;
      const int64_t index = chart.store().series(PosSeries16).count();
      for (int p = 0; p < kSeriesCount; ++p) v[p] = KnownValue(p, index);
      chart.store().AppendSample(v, int32_t(index * 1000));
      ++state.GlobalDataLen;
    }
  }
  SampleCount count;
  Chart chart{count};
  SampleCount& state = count;  // GlobalDataLen, shared with the chart
  ArrowRecorder arrow;
};

// A chart fixture with a fresh directory of its own for files, removed afterwards.
class ChartFilesFixture : public ChartFixture {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kalven6_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

}  // namespace kalven6::testing
