// Opens a recorded module capture in the station: its bytes go through the station's own receive
// path and pipeline, a chunk of packets per event-loop turn as fast as the machine allows, with a
// progress dialog; the module port stays closed meanwhile. At the end the chart shows the whole
// recording.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <fstream>
#include <memory>

#include "link/capture_stream.h"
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
  std::unique_ptr<RecordingClock> clock_;
  QProgressDialog* progress_ = nullptr;
  QTimer pump_;
  QString error_;
};

}  // namespace kalven6
