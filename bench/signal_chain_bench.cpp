// The whole chain per sample: frame decoding, linearization, delay, the seven filters, the
// movement detector and 16 appends into an in-memory series store.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "link/encoder.h"
#include "link/message_table.h"
#include "signal/sample_pipeline.h"

namespace {

using namespace kalven6;

// Keeps each sample as one double per series plus its label, and grows until Clear() is called.
struct MemorySink : SeriesSink {
  std::array<std::vector<double>, kSeriesCount> series;
  std::vector<int32_t> labels;
  void AppendSample(const SampleValues& v, int32_t label) override {
    for (int p = 0; p < kSeriesCount; ++p) series[p].push_back(v[p]);
    labels.push_back(label);
  }
  // vector::clear() keeps the capacity, so the space reserved by the benchmark is still there
  // after each wrap.
  void Clear() {
    for (auto& s : series) s.clear();
    labels.clear();
  }
};

// Event parameters of frames with breathing-like proximity and bursts of movement.
std::vector<std::vector<uint8_t>> MakeFrames(int count) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < count; ++i) {
    SampleFrame f;
    // The cast wraps at 256: frame 255 carries 0. With 4096 frames the last also carries 0 and the
    // first 1, so replaying the list keeps the numbering consecutive.
    f.FrameSeq = uint8_t(i + 1);
    for (int s = 0; s < 2; ++s) {
      const double t = (2 * i + s) / 16.0;
      // 200 frames in every 1000 move: 400 samples, or 25 s of each 125 s.
      const bool burst = (i / 200) % 5 == 0;
      f.samples[s].proximity = uint16_t(30000 + 8000 * std::sin(t * 1.7));
      f.samples[s].acc = {int16_t(burst ? 3000 * std::sin(t * 9) : 40),
                          int16_t(-200 + (burst ? 2500 * std::cos(t * 7) : 0)), int16_t(16000)};
    }
    const std::array<uint8_t, 17> value = EncodeSampleFrame(f);
    const EncodedPacket p = EncodeCommand(RowEvtAttclientAttributeValue,
                                          {int64_t(0), int64_t(0x11), int64_t(1), Bytes{value}});
    // The fixed piece's first four bytes are dropped and the variable piece follows the rest,
    // leaving the parameters alone.
    std::vector<uint8_t> params(p.fixedPiece().begin() + 4, p.fixedPiece().end());
    params.insert(params.end(), p.variable.begin(), p.variable.end());
    frames.push_back(std::move(params));
  }
  return frames;
}

void BM_ChainPerSample(benchmark::State& state) {
  const std::vector<std::vector<uint8_t>> frames = MakeFrames(4096);
  SampleCount count;
  SamplePipeline pipeline(count);
  MemorySink sink;
  pipeline.setSeriesSink(&sink);
  // Two samples per frame, so appending to the series need not reallocate inside the timed loop.
  for (auto& s : sink.series) s.reserve(frames.size() * 2);
  size_t i = 0;
  for (auto _ : state) {
    pipeline.ProcessSampleFrame(frames[i], 0);
    // Emptying the sink bounds its memory to one pass; the pipeline is not reset, so its state
    // carries over.
    if (++i == frames.size()) {
      i = 0;
      sink.Clear();
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  state.counters["samples/s"] =
      benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainPerSample);

void BM_FirStepAlone(benchmark::State& state) {
  FilterBank bank;
  double x = 1.0;
  for (auto _ : state) {
    // Each output feeds the next input, so a step cannot start before the previous one's result is
    // known.
    x = bank.FiltrVcnlLowPass.Step(x) + 1.0;
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_FirStepAlone);

}  // namespace

BENCHMARK_MAIN();
