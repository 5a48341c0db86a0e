// The captures of one night replayed as one recording. The station opens a new capture every time
// the module port opens, so a night with reconnections lies in several; joined in the order they
// were recorded, the time between two of them is a silence of its true length (a gap in the
// chart), told by their starts and time marks. The replay tool, the window's replay and the
// restore of an unfinished run all go through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "link/capture_file.h"
#include "link/capture_port.h"
#include "signal/receive_road.h"

namespace kalven6 {

// Opens the captures at `paths` into `captures`, in the order they were recorded (their starts;
// captures with one start keep the order given). `givenStart` gives a single capture its start (a
// capture without a header, or one whose clock was wrong). The reason when one cannot be read,
// when a night of several holds one whose start is unknown (it has no place in time), or when
// `givenStart` is given for several.
std::optional<CaptionMessage> OpenCaptureList(const std::vector<std::string>& paths,
                                              std::optional<LocalInstant> givenStart,
                                              std::vector<CaptureInput>& captures);

// Feeds a night's captures, one after the other, into a receive road as one recording, one whole
// packet per call (CapturePort::FeedPacket), telling the road each capture's start and time marks.
class CaptureListFeed {
 public:
  // Begins the recording on `road` at the first capture's start. `captures` must be in order.
  CaptureListFeed(std::vector<CaptureInput> captures, ReceiveRoad& road);

  // Hands the next whole packet over; false once every capture is used up, or one could not be
  // read to its end (what came before it was handed over, nothing after it).
  bool FeedPacket();

  // Bytes read from the captures so far, and their size together (0 when one's is unknown).
  uint64_t bytesRead() const { return bytesBefore_ + (port_ ? port_->bytesRead() : 0); }
  uint64_t size() const { return size_; }
  // When the first capture was recorded, as far as is known.
  std::optional<LocalInstant> start() const;
  // The paths of the captures, in the order they are replayed.
  std::vector<std::string> paths() const;
  // Why a capture could not be read to its end, naming it when it has a path.
  const std::optional<CaptionMessage>& failure() const { return failure_; }

 private:
  // Opens the port on capture `next_` and moves on.
  void OpenNext();

  std::vector<CaptureInput> captures_;
  ReceiveRoad& road_;
  std::optional<CapturePort> port_;
  size_t next_ = 0;
  uint64_t bytesBefore_ = 0;
  uint64_t size_ = 0;
  std::optional<CaptionMessage> failure_;
};

}  // namespace kalven6
