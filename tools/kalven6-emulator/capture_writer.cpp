/*
 * Makes frames one at a time, passes each through the line faults into a chunk, and writes the
 * chunk out when it reaches a mebibyte or the last frame is in. With a header, each chunk is first
 * wrapped as module records. The frame and fault counts are filled in only after the file has
 * closed without error.
 */
#include "capture_writer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/stream_rate.h"
#include "link/capture_body.h"

namespace kalven6::emulator {

uint64_t CaptureFrameCount(double durationS) {
  // The small allowance keeps 0.375 s (three frames) from becoming 2.9999... frames.
  return uint64_t(std::floor(durationS * kFramesPerSecond + 1e-9));
}

bool WriteCapture(const std::string& path, const std::optional<CaptureHeader>& header,
                  double durationS, uint64_t seed, StreamFaults faults, LineFaultSpacing lineFaults,
                  CaptureSummary& summary, std::string& error) {
  // Reads errno when called, so call it straight after the step that failed.
  auto fail = [&](const char* what) {
    error = path + ": " + what + ": " + std::strerror(errno);
    return false;
  };
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return fail("cannot create");
  // With a header the body holds time marks: the first byte comes at the start, and every frame
  // after it at the stream's rate, so no silence needs another mark.
  std::vector<uint8_t> records;
  if (header) {
    records = EncodeCaptureHeader(*header);
    AppendTimeMark(records, header->start.utcMs);
    if (std::fwrite(records.data(), 1, records.size(), file.get()) != records.size())
      return fail("write failed");
    records.clear();
  }

  constexpr size_t kChunkBytes = 1 << 20;
  FrameStream stream(seed, faults);
  LineFaults line(lineFaults, seed);
  std::vector<uint8_t> sent, chunk;
  // The spare 64 bytes leave room for the frame that carries a chunk past the limit.
  chunk.reserve(kChunkBytes + 64);
  const uint64_t frames = CaptureFrameCount(durationS);
  for (uint64_t i = 0; i < frames; ++i) {
    sent.clear();
    stream.AppendNext(sent);
    line.Pass(sent, chunk);
    if (chunk.size() >= kChunkBytes || i + 1 == frames) {
      const std::vector<uint8_t>* out = &chunk;
      if (header) {
        AppendModuleRecords(records, chunk);
        out = &records;
      }
      if (std::fwrite(out->data(), 1, out->size(), file.get()) != out->size()) {
        return fail("write failed");
      }
      // Counts the chunk, not the records around it, so a header does not change the figure.
      summary.bytes += chunk.size();
      chunk.clear();
      records.clear();
    }
  }
  // release() keeps the deleter from closing the file twice. The result matters because buffered
  // bytes may fail to reach the disk only here.
  if (std::fclose(file.release()) != 0) return fail("write failed");
  summary.frames = stream.framesMade();
  summary.framesLost = stream.framesLost();
  summary.unknownSent = stream.unknownSent();
  summary.lineFaults = line.counts();
  return true;
}

}  // namespace kalven6::emulator
