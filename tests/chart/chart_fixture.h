// A chart over a fresh sample count, with helpers to fill it with known samples.
#pragma once

#include <gtest/gtest.h>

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

class ChartFixture : public ::testing::Test {
 protected:
  // Appends n known samples as the live path does (label = 1000 ms per sample) and counts them.
  void Fill(int n) {
    for (int k = 0; k < n; ++k) {
      SampleValues v;
      const int64_t index = chart.series(PosSeries16).count();
      for (int p = 0; p < kSeriesCount; ++p) v[p] = KnownValue(p, index);
      chart.AppendSample(v, int32_t(index * 1000));
      ++state.GlobalDataLen;
    }
  }
  SampleCount count;
  Chart chart{count};
  ChartState& state = chart.state();
  ArrowRecorder arrow;
};

}  // namespace kalven6::testing
