#include "signal/capture_replay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "link/log_store.h"
#include "link/message_table.h"
#include "link/receiver.h"
#include "shell/clock.h"
#include "signal/linearize.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

namespace {

constexpr int32_t kFrameMs = 125;
constexpr size_t kReadChunk = 1 << 16;
constexpr char kNotFound[] = "ERROR: Message not found:";

// The capture as the module port: bytes are read from the stream in chunks as the framer asks.
class CapturePort : public SerialPort {
 public:
  explicit CapturePort(std::istream& in) : in_(in) {}

  bool open() override { return true; }
  void close() override {}
  bool isOpen() const override { return true; }
  bool write(std::span<const uint8_t>) override { return true; }
  size_t read(std::span<uint8_t> bytes) override {
    const size_t n = std::min(bytes.size(), bytesWaiting());
    std::memcpy(bytes.data(), buffer_.data() + at_, n);
    at_ += n;
    return n;
  }
  size_t bytesWaiting() const override { return buffer_.size() - at_; }
  void purge() override { at_ = buffer_.size(); }
  std::string errorString() const override { return {}; }

  // Makes at least `n` bytes wait, unless the capture ends first.
  void Fill(size_t n) {
    if (bytesWaiting() >= n) return;
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(at_));
    at_ = 0;
    while (buffer_.size() < n && in_) {
      const size_t old = buffer_.size();
      buffer_.resize(old + kReadChunk);
      in_.read(reinterpret_cast<char*>(buffer_.data() + old), std::streamsize(kReadChunk));
      buffer_.resize(old + size_t(in_.gcount()));
      bytesRead += uint64_t(in_.gcount());
    }
  }
  const uint8_t* waiting() const { return buffer_.data() + at_; }

  uint64_t bytesRead = 0;

 private:
  std::istream& in_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
};

}  // namespace

ReplayCounts ReplayCapture(std::istream& capture, SeriesSink& sink,
                           const std::function<void(const std::string&)>& status) {
  StationState state;
  StationLogs logs;
  Receiver receiver(state, logs);
  SetUpLinTable(state.linTable);
  ManualClock clock;
  SamplePipeline pipeline(state);
  pipeline.setClock(&clock);
  pipeline.setSeriesSink(&sink);
  pipeline.setStatusLine([&logs](std::string line) { logs.LogEvent(std::move(line)); });
  BindSamplePipeline(receiver, pipeline);

  CapturePort port(capture);
  ReplayCounts counts;
  auto passOnStatus = [&] {
    for (size_t i = 0; i < logs.status.size(); ++i) status(logs.status.line(i));
    logs.status.clear();
    if (logs.in.size() != 0 && logs.in.last().starts_with(kNotFound)) {
      std::string line = logs.in.last();
      while (!line.empty() && line.back() == '\n') line.pop_back();
      status(line);
      logs.in.clear();
    }
  };
  for (;;) {
    port.Fill(4);
    if (port.bytesWaiting() < 4) break;
    MessageHeader header;
    std::memcpy(header.bytes.data(), port.waiting(), 4);
    const size_t length = 4 + size_t(header.payloadLength());
    port.Fill(length);
    if (port.bytesWaiting() < length) break;
    receiver.OnRxChar(port, length);
    // No throughput ticks run here: the per-tick counters are dropped so a long capture cannot
    // overflow them.
    state.RxByteCount = 0;
    state.RxPacketCount = 0;
    ++counts.packets;
    passOnStatus();
    if (LookupMessageRow(header) == RowEvtAttclientAttributeValue) clock.advance(kFrameMs);
  }
  // A capture that ends inside a packet leaves a remainder, as a port read would.
  if (port.bytesWaiting() != 0) {
    receiver.OnRxChar(port, port.bytesWaiting());
    passOnStatus();
  }
  counts.bytes = port.bytesRead;
  counts.samples = state.GlobalDataLen;
  return counts;
}

}  // namespace kalven6
