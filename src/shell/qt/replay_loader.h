// Pumps recorded module captures (one, or a night's several as one recording) into the station's
// replay: a batch of packets per event-loop
// turn, as fast as the machine allows, with a progress dialog, so the window stays responsive and
// repaints while a night goes through. Everything else (the refused port, the capture-reading
// port feeding the receive road, the recording's clock, the whole recording in view at the end) is
// the station's replay state.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "shell/station.h"

class QProgressDialog;
class QWidget;

namespace kalven6 {

class ReplayLoader : public QObject {
  Q_OBJECT
 public:
  // The progress dialog appears over `window`.
  ReplayLoader(Station& station, QWidget* window);
  ~ReplayLoader() override;

  // Starts replaying the capture files of `paths` as one recording, joined in the order they
  // were recorded with the time between them a gap (OpenCaptureList); a single capture is
  // recorded from `givenStart` when given (else from its header's start, if it has one). False
  // (with the reason in error()) when one cannot be read (a damaged header too) or the station
  // cannot begin a replay now. With `replaceChart` the captures take the chart's place once they
  // can begin.
  bool start(const QStringList& paths, std::optional<LocalInstant> givenStart = std::nullopt,
             bool replaceChart = false);
  bool start(const QString& path, std::optional<LocalInstant> givenStart = std::nullopt,
             bool replaceChart = false) {
    return start(QStringList{path}, givenStart, replaceChart);
  }
  bool running() const { return station_.replaying(); }
  const QString& error() const { return error_; }

 signals:
  // A replay of the capture at `path` has begun.
  void started(const QString& path);
  // The replay has ended; `error` is empty when the capture was read to its end.
  void finished(const QString& error);

 private:
  void step();
  void finish();

  Station& station_;
  QWidget* window_;
  QProgressDialog* progress_ = nullptr;
  QTimer pump_;
  QString error_;
};

}  // namespace kalven6
