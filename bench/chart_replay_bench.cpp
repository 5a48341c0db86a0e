// A day of module capture (691,200 attribute value events) through the station's receive path and
// sample pipeline into the chart store, as the station's replay does it.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "day_capture.h"
#include "link/capture_port.h"
#include "link/serial_port.h"
#include "shell/station.h"

namespace kalven6 {
namespace {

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

void BM_ReplayDay(benchmark::State& st) {
  const std::vector<uint8_t> bytes = DayCapture();
  const std::string capture(bytes.begin(), bytes.end());
  for (auto _ : st) {
    ClosedPort port;
    Station station(port);
    Chart& chart = station.chart();
    std::istringstream in(capture);
    CapturePort feed(in);
    while (!feed.done()) feed.FeedPacket(station.receiver());
    benchmark::DoNotOptimize(chart.store().series(0).count());
  }
  st.SetItemsProcessed(st.iterations() * kDayFrames * 2);
}
BENCHMARK(BM_ReplayDay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
