/*
 * Opens capture files, orders them by start and plays their packets into one receive road as a
 * single recording. OpenCaptureList yields the sorted vector that CaptureListFeed takes over; the
 * constructor begins the recording and opens the first port. Each FeedPacket then draws from the
 * current port and goes on to the next capture once that one is used up. A port's fault ends the
 * replay, with its text kept in failure_.
 */
#include "signal/capture_list.h"

#include <algorithm>
#include <utility>

namespace kalven6 {

std::optional<CaptionMessage> OpenCaptureList(const std::vector<std::string>& paths,
                                              std::optional<LocalInstant> givenStart,
                                              std::vector<CaptureInput>& captures) {
  if (paths.empty()) return KALVEN6_CAPTION("Caption", "нет записи модуля для воспроизведения");
  if (givenStart && paths.size() > 1)
    return KALVEN6_CAPTION("Caption",
                           "начало, заданное вручную, относится к одной записи модуля; каждая "
                           "запись ночи из нескольких сообщает своё");
  // Filled apart from `captures`, so that a refusal halfway leaves the caller's vector untouched.
  std::vector<CaptureInput> opened(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    if (std::optional<CaptionMessage> refused = OpenCapture(paths[i], opened[i])) return refused;
    if (givenStart) {
      // A start given by hand is a fixed offset: the header's zone went with the header's start.
      opened[i].start = givenStart;
      opened[i].zone.clear();
    }
    // Checked after a given start is applied; a single capture may go without a start, since there
    // is nothing to order it against.
    if (paths.size() > 1 && !opened[i].start)
      return CaptionMessage{KALVEN6_CAPTION("Caption",
                                            "%1 не сообщает, когда записана (у неё нет "
                                            "заголовка), и ей нет места в ночи из нескольких "
                                            "записей модуля; воспроизведите её отдельно"),
                            {paths[i]}};
  }
  // With several captures each one has a start by now, so the comparison is a consistent order.
  std::stable_sort(opened.begin(), opened.end(), [](const CaptureInput& a, const CaptureInput& b) {
    return a.start && b.start && a.start->utcMs < b.start->utcMs;
  });
  captures = std::move(opened);
  return std::nullopt;
}

CaptureListFeed::CaptureListFeed(std::vector<CaptureInput> captures, ReceiveRoad& road)
    : captures_(std::move(captures)), road_(road) {
  for (const CaptureInput& c : captures_) {
    // One unknown size makes the total unknown: sizes 300, 0 and 500 give 0, not 300 or 800.
    if (c.size == 0) {
      size_ = 0;
      break;
    }
    size_ += c.size;
  }
  road_.BeginRecording(start());
  OpenNext();
}

std::optional<LocalInstant> CaptureListFeed::start() const {
  return captures_.empty() ? std::nullopt : captures_.front().start;
}

std::vector<std::string> CaptureListFeed::paths() const {
  std::vector<std::string> paths;
  for (const CaptureInput& c : captures_) paths.push_back(c.path);
  return paths;
}

bool CaptureListFeed::FeedPacket() {
  // A capture that runs out leads to the next within the same call, so false is not returned
  // merely because one capture has ended.
  while (port_) {
    if (port_->FeedPacket(road_.receiver())) return true;
    if (port_->fault()) {
      // OpenNext has already moved next_ past the capture being read: during the first one next_
      // is 1, and its index is 0.
      const std::string& path = captures_[next_ - 1].path;
      failure_ =
          path.empty() ? *port_->fault() : CaptionMessage::Plain(path + ": ") + *port_->fault();
      return false;
    }
    OpenNext();
  }
  return false;
}

void CaptureListFeed::OpenNext() {
  // The count must be taken before the port goes. After the last capture port_ stays empty, which
  // ends the loop in FeedPacket.
  if (port_) bytesBefore_ += port_->bytesRead();
  port_.reset();
  if (next_ == captures_.size()) return;
  CaptureInput& capture = captures_[next_];
  // The first capture's start was already given to the road by BeginRecording.
  if (next_ > 0) road_.NextCapture(capture.start);
  port_.emplace(*capture.body, capture.timeMarks, std::move(capture.lead));
  port_->setTimeMarkReport([this](int64_t utcMs) { road_.NoteArrival(utcMs); });
  ++next_;
}

}  // namespace kalven6
