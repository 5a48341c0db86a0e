#include "chart/qt/replay_loader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

#include "chart/time_window.h"
#include "shell/qt/main_form.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

namespace {

// Packets between looks at the time, and time spent per event-loop turn: the window stays
// responsive and repaints while a day of data goes through.
constexpr int kPacketsPerLook = 256;
constexpr int kTurnMs = 40;
constexpr int kProgressSteps = 1000;
// "Мах." in the time-window group.
constexpr int kWholeDataPreset = 14;

}  // namespace

ReplayLoader::ReplayLoader(TForm1& form, Chart& chart, QObject* parent)
    : QObject(parent), form_(form), chart_(chart) {
  pump_.setInterval(0);
  connect(&pump_, &QTimer::timeout, this, &ReplayLoader::step);
}

ReplayLoader::~ReplayLoader() = default;

bool ReplayLoader::start(const QString& path) {
  if (running()) {
    error_ = QStringLiteral("A capture is already being replayed");
    return false;
  }
  if (form_.ComPort1().isOpen()) {
    error_ = QStringLiteral("Close the module port before replaying a capture");
    return false;
  }
  file_.open(path.toStdString(), std::ios::binary);
  if (!file_) {
    file_.clear();
    error_ = QStringLiteral("Cannot open ") + path;
    return false;
  }
  error_.clear();
  fileSize_ = uint64_t(QFileInfo(path).size());
  feed_ = std::make_unique<CaptureStream>(file_);
  receive_ = std::make_unique<ReplayReceive>(form_.station().logs());
  BindSamplePipeline(receive_->receiver, form_.station().pipeline());
  clock_ = std::make_unique<RecordingClock>(form_.station().state());
  form_.station().setClock(clock_.get());
  form_.Button1->setEnabled(false);
  // The replay owns the receive path: no button, launch connect or reconnect opens the port
  // meanwhile.
  form_.ComPort1().setOpenRefusal(QStringLiteral("a capture is being replayed"));
  progress_ = new QProgressDialog(QStringLiteral("Replaying ") + path, QStringLiteral("Cancel"), 0,
                                  kProgressSteps, &form_);
  // Not modal: a modal dialog would run the event loop inside every progress update.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setMinimumDuration(300);
  connect(progress_, &QProgressDialog::canceled, this, &ReplayLoader::finish);
  pump_.start();
  return true;
}

void ReplayLoader::step() {
  if (!feed_) return;
  QElapsedTimer turn;
  turn.start();
  Receiver& receiver = receive_->receiver;
  int sinceLook = 0;
  while (feed_->FeedPacket(receiver)) {
    if (++sinceLook < kPacketsPerLook) continue;
    sinceLook = 0;
    if (turn.elapsed() >= kTurnMs) break;
  }
  if (fileSize_ > 0)
    progress_->setValue(int(double(feed_->bytesRead()) / double(fileSize_) * kProgressSteps));
  if (feed_->done()) finish();
}

void ReplayLoader::finish() {
  if (!feed_) return;
  pump_.stop();
  feed_.reset();
  receive_.reset();
  file_.close();
  form_.station().setClock(&form_.labelClock());
  clock_.reset();
  progress_->deleteLater();
  progress_ = nullptr;
  form_.Button1->setEnabled(true);
  form_.ComPort1().setOpenRefusal({});
  ApplyTimeWindow(chart_, kWholeDataPreset);
  Chart1UndoZoom(chart_);
  emit finished();
}

}  // namespace kalven6
