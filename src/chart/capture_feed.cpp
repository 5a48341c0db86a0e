/*
 * Loads a capture and replays it through an in-memory port. FeedChunk moves the released mark
 * forward by whole packets, then the receiver pulls those bytes through read, which advances its
 * own mark up to it.
 */
#include "chart/capture_feed.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kalven6 {

namespace {

constexpr size_t kHeaderSize = 4;

}  // namespace

CaptureFile ReadCaptureFile(const std::string& path) {
  CaptureFile file;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.error = "Cannot open " + path;
    return file;
  }
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) file.error = "Cannot read " + path;
  return file;
}

size_t CaptureFeed::read(std::span<uint8_t> out) {
  const size_t n = std::min(out.size(), bytesWaiting());
  std::memcpy(out.data(), bytes_.data() + read_, n);
  read_ += n;
  return n;
}

size_t CaptureFeed::FeedChunk(Receiver& receiver, size_t budget) {
  const size_t start = released_;
  size_t end = released_;
  while (end < bytes_.size() && end - start < budget) {
    // The byte at offset 1 is the payload length: 10 makes a packet of 14. With a budget of 20,
    // two such packets go out, 28 bytes.
    const size_t packet =
        end + kHeaderSize <= bytes_.size() ? kHeaderSize + bytes_[end + 1] : bytes_.size() - end;
    end = std::min(end + packet, bytes_.size());
  }
  released_ = end;
  receiver.OnRxChar(*this, bytesWaiting());
  return end - start;
}

}  // namespace kalven6
