#include "shell/qt/replay_loader.h"

#include <QElapsedTimer>
#include <QProgressDialog>

#include "base/qt/caption.h"
#include "link/capture_file.h"

namespace kalven6 {

namespace {

// Packets between looks at the time, and time spent per event-loop turn.
constexpr int kPacketsPerLook = 256;
constexpr int kTurnMs = 40;
constexpr int kProgressSteps = 1000;

}  // namespace

ReplayLoader::ReplayLoader(Station& station, QWidget* window)
    : QObject(window), station_(station), window_(window) {
  pump_.setInterval(0);
  connect(&pump_, &QTimer::timeout, this, &ReplayLoader::step);
}

ReplayLoader::~ReplayLoader() = default;

bool ReplayLoader::start(const QString& path, std::optional<LocalInstant> givenStart,
                         bool replaceChart) {
  if (running()) {
    error_ = tr("Запись модуля уже воспроизводится");
    return false;
  }
  const std::string file = path.toStdString();
  std::optional<CaptureHeader> header;
  if (const std::optional<CaptionMessage> refused = OpenCapture(file, file_, header)) {
    error_ = Caption(*refused);
    return false;
  }
  if (!givenStart && header) givenStart = header->start;
  if (const std::optional<std::string> refused =
          station_.BeginReplay(file_, file, givenStart, replaceChart)) {
    file_.close();
    error_ = QString::fromStdString(*refused);
    return false;
  }
  error_.clear();
  fileSize_ = CaptureSize(file);
  progress_ =
      new QProgressDialog(tr("Воспроизведение ") + path, tr("Отмена"), 0, kProgressSteps, window_);
  // Not modal: a modal dialog would run the event loop inside every progress update.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setMinimumDuration(300);
  connect(progress_, &QProgressDialog::canceled, this, &ReplayLoader::finish);
  pump_.start();
  emit started();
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
    if (++sinceLook < kPacketsPerLook) continue;
    sinceLook = 0;
    if (turn.elapsed() >= kTurnMs) break;
  }
  if (fileSize_ > 0)
    progress_->setValue(
        int(double(station_.replayBytesRead()) / double(fileSize_) * kProgressSteps));
  if (!more) finish();
}

void ReplayLoader::finish() {
  if (!running()) return;
  pump_.stop();
  const std::optional<std::string> failed = station_.EndReplay();
  file_.close();
  progress_->deleteLater();
  progress_ = nullptr;
  error_ = failed ? QString::fromStdString(*failed) : QString();
  emit finished(error_);
}

}  // namespace kalven6
