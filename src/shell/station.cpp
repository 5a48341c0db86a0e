/*
 * Joins the serial link, the receive road, the chart, the recorder and the timed machines, and
 * lets recorded captures stand in for the port. Live bytes arrive through OnRxChar(), replayed
 * ones through ReplayNextPacket(). A replay goes from BeginReplay() through ReplayNextPacket()
 * until that returns false, then to EndReplay(), which lets the port be opened again; the
 * functions here take replay_ being set as the sign that one is under way. setClock() belongs
 * before StartMachines(), which takes its starting times from that clock.
 */
#include "shell/station.h"

#include <utility>

#include "base/same_file.h"
#include "chart/time_window.h"
#include "connection/response_handlers.h"
#include "link/message_table.h"
#include "signal/capture_list.h"

namespace kalven6 {

namespace {

// "Мах." in the time-window group.
constexpr int kWholeDataPreset = int(kTimeWindowCaptions.size()) - 1;

// Stands in while no clock is set, so clock_.target is never null.
const ManualClock gStopped;

}  // namespace

// The order of the members matters: paths is filled from feed, so feed must be declared, and thus
// built, first.
struct Station::Replay {
  Replay(std::vector<CaptureInput> captures, ReceiveRoad& road)
      : feed(std::move(captures), road), paths(feed.paths()) {}
  CaptureListFeed feed;
  std::vector<std::string> paths;
};

Station::Station(SerialPort& port) : link_(port, logs_, road_.receiver()) {
  clock_.target = &gStopped;
  BindConnectionHandlers(link_, linkStatus_);
  pipeline_.setSeriesSink(&chart_.store());
}

void Station::setClock(const Clock* clock) {
  // The road and the chart store get the pointer as given, null included; only the station's own
  // clock_ falls back to gStopped.
  road_.setClock(clock);
  chart_.store().setLiveClock(clock);
  clock_.target = clock ? clock : &gStopped;
}

// Calibration is not started here, though nextDueMs() and RunDue() serve it along with these two.
void Station::StartMachines() {
  const int64_t now = clock_.monotonicMs();
  supervision_.Start(now);
  throughput_.Start(now, clock_.wallMs());
}

std::optional<int64_t> Station::nextDueMs() const {
  return EarlierDue(EarlierDue(supervision_.nextDueMs(), throughput_.nextDueMs()),
                    calibration_.nextDueMs());
}

void Station::RunDue(int64_t nowMs) {
  supervision_.RunDue(nowMs);
  throughput_.RunDue(nowMs, clock_.wallMs());
  calibration_.RunDue(nowMs);
}

void Station::OnRxChar(size_t count) {
  const int32_t samples = count_.GlobalDataLen;
  const uint32_t marks = linkStatus_.lossMarks;
  link_.OnRxChar(count);
  // The stream counts as seen only when this batch changed the sample count and added no loss
  // mark. Going from 100 to 120 samples with the marks still at 3 reports it; with the marks at 4
  // it does not.
  if (count_.GlobalDataLen != samples && linkStatus_.lossMarks == marks) supervision_.StreamSeen();
  FlushRecording();
}

Station::~Station() = default;

void Station::setOrientationSink(OrientationSink* sink) {
  pipeline_.setOrientationSink(sink);
  chart_.setOrientationSink(sink);
}

bool Station::ResetModuleOnClose() {
  if (!port().isOpen()) return false;
  return Send(RowSystemReset, {0});
}

std::optional<CaptionMessage> Station::BeginReplay(std::istream& capture, const std::string& path,
                                                   std::optional<LocalInstant> start,
                                                   bool replaceChart) {
  std::vector<CaptureInput> one(1);
  one[0].path = path;
  one[0].start = start;
  // The stream is passed by address, so the caller must keep it alive while the replay reads it.
  one[0].body = &capture;
  return BeginReplay(std::move(one), replaceChart);
}

std::optional<CaptionMessage> Station::BeginReplay(std::vector<CaptureInput> captures,
                                                   bool replaceChart) {
  // Every refusal comes before the chart is touched, so a replay that cannot begin leaves the old
  // data in place.
  if (replay_) return KALVEN6_CAPTION("Caption", "Запись модуля уже воспроизводится");
  if (port().isOpen()) return kClosePortToReplay;
  if (captures.empty()) return KALVEN6_CAPTION("Caption", "Нет записи модуля для воспроизведения");
  if (replaceChart) {
    // The series, the sample count and the pipeline are reset together, so the captures do not
    // carry on from the old chart's samples.
    chart_.store().ClearAllSeries();
    count_.GlobalDataLen = 0;
    pipeline_.Restart();
  }
  // Start and zone are read before the list is moved into the replay, as the moved-from list can
  // no longer be relied on. The first capture dates the segment.
  const std::optional<LocalInstant> start = captures.front().start;
  std::string zone = captures.front().zone;
  replay_ = std::make_unique<Replay>(std::move(captures), road_);
  chart_.store().BeginSegment(start, std::move(zone));
  replayStart_ = start;
  // A reason given here bars the port from opening during the replay; EndReplay() lifts the bar
  // with an empty one.
  link_.RefuseOpen("a capture is being replayed");
  return std::nullopt;
}

void Station::HoldSamples() {
  // Holds are counted, so separate holders can overlap: after two holds and one release the
  // samples are still held.
  ++samplesHeld_;
  link_.HoldReceive();
}

void Station::ReleaseSamples() {
  // A release without a hold is ignored, which keeps the count from going below zero and the link
  // from being released too often.
  if (samplesHeld_ == 0) return;
  --samplesHeld_;
  link_.ReleaseReceive();
  // The port announces bytes once, when they come: what waited is taken now, not with the next.
  if (!link_.receiveHeld() && port().isOpen() && port().bytesWaiting() > 0)
    OnRxChar(port().bytesWaiting());
}

bool Station::ReplayNextPacket() {
  if (!replay_) return false;
  // Answers true although nothing was fed, because the caller takes false as the end of the
  // captures and would finish the replay.
  if (samplesHeld()) return true;
  return replay_->feed.FeedPacket();
}

std::optional<CaptionMessage> Station::EndReplay() {
  if (!replay_) return std::nullopt;
  // Copied out first, since the feed that holds it is destroyed with replay_ on the next line.
  std::optional<CaptionMessage> failure = replay_->feed.failure();
  replay_.reset();
  road_.EndRecording();
  chart_.store().EndSegment();
  link_.RefuseOpen({});
  ApplyTimeWindow(chart_, kWholeDataPreset);
  Chart1UndoZoom(chart_);
  return failure;
}

uint64_t Station::replayBytesRead() const {
  return replay_ ? replay_->feed.bytesRead() : 0;
}

uint64_t Station::replaySize() const {
  return replay_ ? replay_->feed.size() : 0;
}

ReceiveCounters* Station::replayCounters() {
  return replay_ ? &road_.recordingCounters() : nullptr;
}

std::optional<CaptionMessage> Station::StartRecording(const std::string& path,
                                                      const CaptureHeader& header,
                                                      CaptureRecorder::Existing existing,
                                                      int64_t nowMs) {
  // Recording into a capture that is being replayed would change the file while it is read, so
  // every path of the replay is compared.
  if (replay_) {
    for (const std::string& replayed : replay_->paths) {
      if (SameFile(path, replayed))
        return CaptionMessage(
            KALVEN6_CAPTION("Caption", "%1 — воспроизводимая запись; запишите в другой файл"),
            {path});
    }
  }
  // Drops the notice of an earlier recording's failure, so it is not taken for one of this
  // recording. A failure to open is returned directly instead.
  recordingFailure_.reset();
  if (!recorder_.Open(path, header, existing)) return recorder_.error();
  recordingStartMs_ = nowMs;
  return std::nullopt;
}

void Station::RecordBytes(std::span<const uint8_t> bytes) {
  if (!recorder_.Append(bytes, clock_.wallMs(), clock_.monotonicMs())) recordingStopped();
}

void Station::FlushRecording() {
  if (!recorder_.Flush()) recordingStopped();
}

// Reached when an append or a flush fails. The line goes to the log at once and is also kept until
// the window asks for it with TakeRecordingFailure().
void Station::recordingStopped() {
  const CaptionMessage line =
      CaptionMessage(KALVEN6_CAPTION("Caption", "Запись остановлена: ")) + recorder_.error();
  logs_.LogCaption(line);
  recordingFailure_ = line;
}

std::optional<CaptionMessage> Station::TakeRecordingFailure() {
  // Hands the failure over once: the next call gives nullopt unless another recording has failed
  // since.
  return std::exchange(recordingFailure_, std::nullopt);
}

}  // namespace kalven6
