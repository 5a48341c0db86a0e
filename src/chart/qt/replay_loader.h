// Opens a recorded module capture in the station: its bytes go through the framer and the
// station's sample pipeline, a batch of packets per event-loop turn as fast as the machine allows,
// with a progress dialog; the module port stays closed meanwhile. At the end the chart shows the
// whole recording.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <fstream>
#include <memory>

#include "link/capture_stream.h"
#include "link/receiver.h"
#include "shell/station_state.h"
#include "signal/recording_clock.h"

class QProgressDialog;

namespace kalven6 {

class TForm1;
class Chart;

class ReplayLoader : public QObject {
  Q_OBJECT
 public:
  ReplayLoader(TForm1& form, Chart& chart, QObject* parent = nullptr);
  ~ReplayLoader() override;

  // Starts replaying a capture file; false (with the reason in error()) when it cannot be read or
  // the module port is open.
  bool start(const QString& path);
  bool running() const { return feed_ != nullptr; }
  const QString& error() const { return error_; }

 signals:
  void finished();

 private:
  void step();
  void finish();

  TForm1& form_;
  Chart& chart_;
  std::ifstream file_;
  uint64_t fileSize_ = 0;
  std::unique_ptr<CaptureStream> feed_;
  // The replay's own framer, the same code as the live one but bound to the sample pipeline only:
  // replayed module responses and events send no commands and mark no link lost, and the receive
  // counters it keeps are its own, so the throughput figures stay the module line's.
  struct ReplayReceive {
    StationState counters;  // only the receive counters are used
    Receiver receiver;
    explicit ReplayReceive(StationLogs& logs) : receiver(counters, logs) {}
  };
  std::unique_ptr<ReplayReceive> receive_;
  std::unique_ptr<RecordingClock> clock_;
  QProgressDialog* progress_ = nullptr;
  QTimer pump_;
  QString error_;
};

}  // namespace kalven6
