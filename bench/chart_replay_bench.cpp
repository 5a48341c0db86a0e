// A day of module capture (691,200 attribute value events) through the station's receive path and
// sample pipeline into the chart store, as the station's replay does it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "link/capture_stream.h"
#include "link/serial_port.h"
#include "shell/station.h"

namespace kalven6 {
namespace {

constexpr int kDayFrames = 24 * 3600 * 8;

class ClosedPort : public SerialPort {
 public:
  bool open() override { return false; }
  void close() override {}
  bool isOpen() const override { return false; }
  bool write(std::span<const uint8_t>) override { return false; }
  size_t read(std::span<uint8_t>) override { return 0; }
  size_t peek(std::span<uint8_t>) override { return 0; }
  size_t bytesWaiting() const override { return 0; }
  void purge() override {}
  std::string errorString() const override { return "closed"; }
};

std::vector<uint8_t> DayCapture() {
  std::vector<uint8_t> out;
  out.reserve(size_t(kDayFrames) * 26);
  for (int f = 0; f < kDayFrames; ++f) {
    const uint8_t head[] = {0x80, 22, 4, 5, 0, 8, 0, 1, 17};
    out.insert(out.end(), std::begin(head), std::end(head));
    for (int s = 0; s < 2; ++s) {
      const int k = 2 * f + s;
      const uint16_t prox = uint16_t(3000 + 800 * std::sin(k * 1e-3));
      const int16_t acc[3] = {int16_t(k % 200 - 100), int16_t(k % 50), int16_t(16000)};
      out.push_back(uint8_t(prox >> 8));
      out.push_back(uint8_t(prox));
      for (int16_t a : acc) {
        out.push_back(uint8_t(uint16_t(a)));
        out.push_back(uint8_t(uint16_t(a) >> 8));
      }
      if (s == 0) out.push_back(uint8_t(f + 1));
    }
  }
  return out;
}

void BM_ReplayDay(benchmark::State& st) {
  const std::vector<uint8_t> bytes = DayCapture();
  const std::string capture(bytes.begin(), bytes.end());
  for (auto _ : st) {
    ClosedPort port;
    Station station(port);
    Chart& chart = station.chart();
    std::istringstream in(capture);
    CaptureStream feed(in);
    while (!feed.done()) feed.FeedPacket(station.receiver());
    benchmark::DoNotOptimize(chart.series(0).count());
  }
  st.SetItemsProcessed(st.iterations() * kDayFrames * 2);
}
BENCHMARK(BM_ReplayDay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
