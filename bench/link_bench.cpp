// The receive path at full speed: framing, lookup, IN-log line and dispatch over a long capture of
// attribute-value events, delivered in chunks as the serial port would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "link/receiver.h"

namespace kalven6 {
namespace {

// A port over a captured byte stream: "arrive" makes the next bytes readable.
class CapturePort : public SerialPort {
 public:
  explicit CapturePort(const std::vector<uint8_t>& capture) : capture_(capture) {}

  void rewind() { read_ = arrived_ = 0; }
  size_t arrive(size_t n) {
    const size_t before = arrived_;
    arrived_ = std::min(capture_.size(), arrived_ + n);
    return arrived_ - before;
  }
  bool done() const { return read_ == capture_.size(); }

  bool open() override { return true; }
  void close() override {}
  bool isOpen() const override { return true; }
  bool write(std::span<const uint8_t>) override { return true; }
  size_t read(std::span<uint8_t> bytes) override {
    const size_t n = peek(bytes);
    read_ += n;
    return n;
  }
  size_t peek(std::span<uint8_t> bytes) override {
    const size_t n = std::min(bytes.size(), arrived_ - read_);
    if (n != 0) std::memcpy(bytes.data(), capture_.data() + read_, n);
    return n;
  }
  size_t bytesWaiting() const override { return arrived_ - read_; }
  void purge() override {}
  std::string errorString() const override { return {}; }

 private:
  const std::vector<uint8_t>& capture_;
  size_t read_ = 0;
  size_t arrived_ = 0;
};

// Value updates of 26 bytes: header, connection, attribute handle, type, length 17, then the
// 17-byte sample frame with a running sequence number.
std::vector<uint8_t> AttributeValueCapture(size_t events) {
  std::vector<uint8_t> capture;
  capture.reserve(events * 26);
  uint32_t noise = 12345;
  for (size_t i = 0; i < events; ++i) {
    const uint8_t head[] = {0x80, 0x16, 0x04, 0x05, 0x00, 0x0B, 0x00, 0x01, 0x11};
    capture.insert(capture.end(), std::begin(head), std::end(head));
    for (int b = 0; b < 16; ++b) {
      noise = noise * 1103515245u + 12345u;
      capture.push_back(uint8_t(noise >> 16));
    }
    capture.push_back(uint8_t(i));
  }
  return capture;
}

void BM_ReceiveCapture(benchmark::State& bench) {
  const size_t chunk = size_t(bench.range(0));
  const std::vector<uint8_t> capture = AttributeValueCapture(100'000);
  CapturePort port(capture);
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver(counters, logs);
  uint32_t checksum = 0;
  receiver.Bind(RowEvtAttclientAttributeValue,
                [&checksum](std::span<const uint8_t> payload) { checksum += payload[21]; });

  for (auto _ : bench) {
    port.rewind();
    while (!port.done()) {
      port.arrive(chunk);
      receiver.OnRxChar(port, port.bytesWaiting());
    }
  }
  benchmark::DoNotOptimize(checksum);
  bench.SetBytesProcessed(int64_t(bench.iterations()) * int64_t(capture.size()));
  bench.SetItemsProcessed(int64_t(bench.iterations()) * 100'000);
}
BENCHMARK(BM_ReceiveCapture)->Arg(64)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalven6

BENCHMARK_MAIN();
