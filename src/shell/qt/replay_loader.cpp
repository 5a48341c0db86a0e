/*
 * Drives a replay from a timer on the event loop: start() opens the captures and hands them to the
 * station, each timer turn feeds packets for a limited time, and finish() ends the replay and
 * reports the result. Whether one is running is asked of the station rather than kept here, so the
 * dialog and the timer start only after the station has accepted the captures. The end of the data
 * and the dialog's cancel button both lead to finish().
 */
#include "shell/qt/replay_loader.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <string>
#include <vector>

#include "base/qt/caption.h"
#include "signal/capture_list.h"

namespace kalven6 {

namespace {

// Packets between looks at the time, and time spent per event-loop turn.
constexpr int kPacketsPerLook = 256;
constexpr int kTurnMs = 40;
constexpr int kProgressSteps = 1000;

}  // namespace

ReplayLoader::ReplayLoader(Station& station, QWidget* window)
    : QObject(window), station_(station), window_(window) {
  // With a zero interval the pump fires once the event loop has dealt with its pending events, so
  // input and repaints get their turn between batches.
  pump_.setInterval(0);
  connect(&pump_, &QTimer::timeout, this, &ReplayLoader::step);
}

ReplayLoader::~ReplayLoader() = default;

bool ReplayLoader::start(const QStringList& paths, std::optional<LocalInstant> givenStart,
                         bool replaceChart) {
  if (running()) {
    error_ = tr("Запись модуля уже воспроизводится");
    return false;
  }
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(path.toStdString());
  std::vector<CaptureInput> captures;
  std::optional<CaptionMessage> refused = OpenCaptureList(files, givenStart, captures);
  // BeginReplay may clear the chart, so it is reached only when the whole list has opened: an
  // unreadable file costs no chart data.
  if (!refused) refused = station_.BeginReplay(std::move(captures), replaceChart);
  if (refused) {
    error_ = Caption(*refused);
    return false;
  }
  error_.clear();
  progress_ = new QProgressDialog(tr("Воспроизведение ") + paths.join(QStringLiteral(", ")),
                                  tr("Отмена"), 0, kProgressSteps, window_);
  // Not modal: a modal dialog would run the event loop inside every progress update.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setMinimumDuration(300);
  connect(progress_, &QProgressDialog::canceled, this, &ReplayLoader::finish);
  pump_.start();
  emit started(paths.front());
  return true;
}

void ReplayLoader::step() {
  // Held samples wait; the pump looks again on its next turn.
  if (!running() || station_.samplesHeld()) return;
  QElapsedTimer turn;
  turn.start();
  int sinceLook = 0;
  bool more = true;
  while ((more = station_.ReplayNextPacket())) {
    // The clock is read once per 256 packets, so a turn ends on a multiple of that. If 256 packets
    // take 15 ms, the looks come at 15, 30 and 45 ms and the turn ends after 768. Leaving by this
    // break keeps `more` true, so the replay goes on next turn.
    if (++sinceLook < kPacketsPerLook) continue;
    sinceLook = 0;
    if (turn.elapsed() >= kTurnMs) break;
  }
  if (const uint64_t size = station_.replaySize(); size > 0)
    progress_->setValue(int(double(station_.replayBytesRead()) / double(size) * kProgressSteps));
  if (!more) finish();
}

void ReplayLoader::finish() {
  // Makes a second call harmless, since both step() and a cancel can come here.
  if (!running()) return;
  pump_.stop();
  const std::optional<CaptionMessage> failed = station_.EndReplay();
  // Deleted later because this may be running inside the dialog's own canceled signal, where
  // deleting the sender at once would pull it from under its caller.
  progress_->deleteLater();
  progress_ = nullptr;
  error_ = failed ? Caption(*failed) : QString();
  emit finished(error_);
}

}  // namespace kalven6
