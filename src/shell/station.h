// The station's core, the composition root: the module link, the receive road into the sample
// pipeline and the chart (built once: live bytes and a replayed capture both go through it), the
// link status, the replay of a recorded capture, and the timed machines (link supervision,
// throughput statistics, the calibration run), wired to one serial port. The main window drives it
// from Qt events and one timer; tests and tools drive it directly.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/caption.h"
#include "base/clock.h"
#include "base/local_instant.h"
#include "base/orientation_sink.h"
#include "base/sample_count.h"
#include "calibration/calibration_run.h"
#include "chart/chart.h"
#include "connection/link_status.h"
#include "connection/supervision.h"
#include "connection/throughput.h"
#include "link/capture_file.h"
#include "link/capture_recorder.h"
#include "link/log_store.h"
#include "link/module_link.h"
#include "link/serial_port.h"
#include "signal/receive_road.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

// Why a replay cannot begin while the module port is open (a caption: the window translates it).
inline constexpr const char* kClosePortToReplay =
    KALVEN6_CAPTION("Caption", "Закройте порт модуля перед воспроизведением записи");

class Station {
 public:
  // Ready to send and receive once built: the module output, the handlers of the module's
  // responses and events, and the sample pipeline into the chart are bound here.
  explicit Station(SerialPort& port);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  ModuleLink& link() { return link_; }
  SerialPort& port() { return link_.port(); }
  StationLogs& logs() { return logs_; }
  // The live framer and the module line's receive counters.
  Receiver& receiver() { return road_.receiver(); }
  ReceiveCounters& counters() { return road_.counters(); }
  LinkStatus& linkStatus() { return linkStatus_; }
  SampleCount& sampleCount() { return count_; }
  // The sample chain of the attribute value event; its state lives for the whole run.
  SamplePipeline& pipeline() { return pipeline_; }
  SignalSettings& signalSettings() { return pipeline_.settings(); }
  // The chart the samples go to (unless setSeriesSink chose another sink).
  Chart& chart() { return chart_; }

  // Where processed samples go (null: nowhere), where the arrow direction goes (the pipeline's and
  // the chart's playback), and the clock of the live time labels and of the timed machines (null:
  // a clock stopped at 00:00:00.000).
  void setSeriesSink(SeriesSink* sink) { pipeline_.setSeriesSink(sink); }
  void setOrientationSink(OrientationSink* sink);
  void setClock(const Clock* clock);

  // The timed machines. Each says when it next wants to run; one timer runs them all through
  // RunDue at nextDueMs(). StartMachines starts the periodic ones (supervision, throughput) at the
  // clock's now; the calibration run's points wait for its "Start".
  Supervision& supervision() { return supervision_; }
  Throughput& throughput() { return throughput_; }
  CalibrationRun& calibration() { return calibration_; }
  void StartMachines();
  std::optional<int64_t> nextDueMs() const;
  void RunDue(int64_t nowMs);

  // Sends a module command through the output; false when the port refused it.
  bool Send(uint8_t row, std::initializer_list<CommandArg> args) { return link_.Send(row, args); }

  // Closing step of the module link: resets the module when the port is open. Returns whether a
  // reset was written.
  bool ResetModuleOnClose();

  // Characters-received event of the module port: one delivery, recorded as a whole. Sample
  // frames in it tell the supervision that the stream flows (unless the delivery also marked the
  // link lost).
  void OnRxChar(size_t count);

  // Work on the chart that incoming samples must not interleave with (a long re-filter run in
  // slices) holds them back: the module's bytes wait in the port (a hold of the link's, counted
  // with the reconnect sequence's) and a replay waits where it is. Each hold is released once; the
  // last release takes in the bytes that waited. A replay waits too while the chart holds its
  // appends (a save, an export, a print), so it does not pile up behind them.
  void HoldSamples();
  void ReleaseSamples();
  bool samplesHeld() const { return samplesHeld_ > 0 || chart_.store().appendsHeld(); }

  // Replaying a recorded capture into the chart is a state of the station. Meanwhile opening the
  // module port is refused with the reason, and a capture-reading port feeds the receive road as
  // a recording (counted apart, labelled with the recording's own time, the sample pipeline
  // only), so the module line's counters and link status stay the line's.
  //
  // Begins a replay of `capture` (which must outlive it, read from the file `path` and standing
  // at the module's first byte), recorded from `start` when that is known; the reason when it
  // cannot begin. The capture is a segment of the chart of its own; with `replaceChart` it takes
  // the chart's place (emptied only once the replay can begin), else it follows what is there.
  std::optional<CaptionMessage> BeginReplay(std::istream& capture, const std::string& path,
                                            std::optional<LocalInstant> start = std::nullopt,
                                            bool replaceChart = false);
  // Begins a replay of a night's captures as one recording (in the order OpenCaptureList puts
  // them; each read from its file or stream, which must outlive the replay).
  std::optional<CaptionMessage> BeginReplay(std::vector<CaptureInput> captures,
                                            bool replaceChart = false);
  // Hands the next whole packet over; false once the capture is used up (or unreadable). While
  // samples are held it hands nothing over and returns true: the capture is not used up.
  bool ReplayNextPacket();
  // Ends the replay: the port may be opened again and the chart shows the whole recording. The
  // reason when the capture could not be read to its end.
  std::optional<CaptionMessage> EndReplay();
  bool replaying() const { return replay_ != nullptr; }
  // Bytes of the captures read so far, and their size together (0 when unknown); 0 when no
  // replay runs.
  uint64_t replayBytesRead() const;
  uint64_t replaySize() const;
  // The replay's receive counters; null when no replay runs.
  ReceiveCounters* replayCounters();
  // When the capture replayed last (or under way) was recorded: its header's start, or the one
  // given for it; none when unknown or when no capture was replayed.
  const std::optional<LocalInstant>& replayStart() const { return replayStart_; }

  // Recording the module's byte stream into a capture file is a state of the station too: every
  // byte read from the module port is appended and flushed. A write that fails stops the
  // recording; the status log says so once, and the station runs on.
  //
  // Starts recording into `path` at monotonic time `nowMs`, the capture beginning with `header`;
  // the reason when it cannot start (the file cannot be created or written, is there and is to be
  // kept, or is the capture being replayed).
  std::optional<CaptionMessage> StartRecording(const std::string& path, const CaptureHeader& header,
                                               CaptureRecorder::Existing existing, int64_t nowMs);
  void StopRecording() { recorder_.Close(); }
  bool recording() const { return recorder_.isOpen(); }
  const CaptureRecorder& recorder() const { return recorder_; }
  // When the recording under way started (monotonic ms).
  int64_t recordingStartMs() const { return recordingStartMs_; }
  // Bytes read from the module port, arrived now on the station's clock; flushed at the end of
  // their delivery.
  void RecordBytes(std::span<const uint8_t> bytes);
  void FlushRecording();
  // The words of a failure that stopped the recording, handed out once (for the status bar).
  std::optional<CaptionMessage> TakeRecordingFailure();

 private:
  struct Replay;

  // A recording write failed: the recorder closed; the status list and bar say why.
  void recordingStopped();

  // The clock the station was given, behind a reference the machines keep.
  class ClockRelay : public Clock {
   public:
    const Clock* target = nullptr;
    int64_t monotonicMs() const override { return target->monotonicMs(); }
    int64_t wallMs() const override { return target->wallMs(); }
    int32_t timeOfDayMs() const override { return target->timeOfDayMs(); }
  };

  StationLogs logs_;
  SampleCount count_;
  SamplePipeline pipeline_{count_};
  ReceiveRoad road_{logs_, pipeline_};
  ModuleLink link_;
  LinkStatus linkStatus_;
  Chart chart_{count_};
  ClockRelay clock_;
  Supervision supervision_{link_, linkStatus_, clock_, DefaultDeviceAddresses()};
  Throughput throughput_{road_.counters(), linkStatus_, logs_, 0};
  // The point file goes into the working directory.
  CalibrationRun calibration_{chart_, "."};
  std::unique_ptr<Replay> replay_;
  std::optional<LocalInstant> replayStart_;
  int samplesHeld_ = 0;
  CaptureRecorder recorder_;
  int64_t recordingStartMs_ = 0;
  std::optional<CaptionMessage> recordingFailure_;
};

}  // namespace kalven6
