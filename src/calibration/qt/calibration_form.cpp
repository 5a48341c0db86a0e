/*
 * Builds the calibration window and ties it to the run, the port and the shared timer. Button
 * clicks that act on the run go through forward, which makes the call, re-aims the timer and
 * refreshes; work done by the timer itself arrives through its ran signal. Refresh compares the
 * run's revision counters with the last ones shown and rewrites only what moved. Opening, closing
 * and setting up the port bypass the run.
 */
#include "calibration/qt/calibration_form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>
#include <vector>

#include "base/qt/named_control.h"
#include "connection/qt/port_settings_dialog.h"
#include "link/qt/com_led.h"

namespace kalven6 {

namespace {

constexpr int kCalibrationBaudRate = 115200;
constexpr int kCountdownMs = 250;  // a quarter second: no whole second is skipped on screen

// Assistive tools announce the calibration window as a window, as they do the main one; a plain
// top-level widget is announced as a pane.
QAccessibleInterface* CalibrationWindowAccessible(const QString&, QObject* object) {
  auto* form = qobject_cast<TForm2*>(object);
  // A null answer tells Qt to go on to its other accessibility factories, so other widgets keep
  // their usual interface.
  return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

}  // namespace

TForm2::TForm2(CalibrationRun& run, QtSerialPort& port, const QString& portName,
               const ScaledClock& clock, DueTimer& timer, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run), ComPort2_(port), clock_(clock), timer_(timer) {
  // The factory is global to the application; the static's initializer installs it once, however
  // many windows are built.
  [[maybe_unused]] static const bool accessibleAsWindow = [] {
    QAccessible::installFactory(CalibrationWindowAccessible);
    return true;
  }();
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Form2"));
  resize(520, 380);
  run_.setPort(&ComPort2_);
  // The locale is asked at the call, not captured here, so a changed default locale shows in the
  // next point.
  run_.setDecimalSeparator([] { return QLocale().decimalPoint().toStdString(); });

  PortSettings settings;
  settings.name = portName;
  settings.baudRate = kCalibrationBaudRate;
  ComPort2_.setSettings(settings);
  // What the positioning device answers is of no interest: it is read and dropped.
  ComPort2_.setOnBytesWaiting([this](size_t count) {
    // The buffer is sized to the waiting count so that one read can drain it; unread bytes would
    // otherwise pile up in the port.
    std::vector<uint8_t> dropped(count);
    ComPort2_.read(dropped);
  });

  auto* column = new QVBoxLayout(this);
  auto* portRow = new QHBoxLayout;
  ComLed2 = NewNamed<QLabel>("ComLed2", this);
  ShowComLed(ComLed2, false);
  portRow->addWidget(ComLed2);
  Button49 = NewNamed<QPushButton>("Button49", tr("com2 настр"), this);
  Button50 = NewNamed<QPushButton>("Button50", tr("Open"), this);
  Button51 = NewNamed<QPushButton>("Button51", tr("Close"), this);
  Button50->setAccessibleName(tr("Открыть порт калибровки"));
  Button51->setAccessibleName(tr("Закрыть порт калибровки"));
  Button52 = NewNamed<QPushButton>("Button52", tr("Send"), this);
  for (QPushButton* b : {Button49, Button50, Button51, Button52}) portRow->addWidget(b);
  portRow->addStretch();
  column->addLayout(portRow);

  auto* runRow = new QHBoxLayout;
  Button1 = NewNamed<QPushButton>("Button1", tr("Start"), this);
  Button54 = NewNamed<QPushButton>("Button54", tr("Stop"), this);
  Button48 = NewNamed<QPushButton>(
      "Button48", QString::fromStdString(run_.calibration().ButtonCaption()), this);
  for (QPushButton* b : {Button1, Button54, Button48}) runRow->addWidget(b);
  runRow->addStretch();
  column->addLayout(runRow);

  Memo1 = NewNamed<QPlainTextEdit>("Memo1", QString::fromStdString(run_.memoText()), this);
  // The memo was just filled from the run, so its current revision counts as shown. The file line
  // therefore stays hidden until a later point moves the revision.
  shownMemo_ = run_.memoRevision();
  shownStatus_ = run_.statusRevision();
  Memo1->setAccessibleName(tr("Точки калибровки"));
  column->addWidget(Memo1, 1);
  StatusLine = NewNamed<QLabel>("StatusLine", this);
  FileLine = NewNamed<QLabel>("FileLine", this);
  FileLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FileLine->hide();
  NextPointLine = NewNamed<QLabel>("NextPointLine", this);
  NextPointLine->hide();
  for (QLabel* line : {StatusLine, FileLine, NextPointLine}) column->addWidget(line);

  countdown_.setInterval(kCountdownMs);
  connect(&countdown_, &QTimer::timeout, this, &TForm2::ShowNextPoint);

  connect(&ComPort2_, &QtSerialPort::openChanged, this,
          [this](bool open) { ShowComLed(ComLed2, open); });
  connect(Button49, &QPushButton::clicked, this, &TForm2::OpenSettings);
  connect(Button50, &QPushButton::clicked, this, &TForm2::OpenPort);
  connect(Button51, &QPushButton::clicked, this, [this] { ComPort2_.close(); });
  connect(Button52, &QPushButton::clicked, this, [this] { forward([this] { run_.SendStep(); }); });
  connect(Button1, &QPushButton::clicked, this,
          [this] { forward([this] { run_.Start(clock_.monotonicMs()); }); });
  connect(Button54, &QPushButton::clicked, this, [this] { forward([this] { run_.Stop(); }); });
  connect(Button48, &QPushButton::clicked, this,
          [this] { forward([this] { run_.TakePoint(clock_.monotonicMs()); }); });
  // Connected after the memo is filled, so loading the initial text does not come back as an edit.
  connect(Memo1, &QPlainTextEdit::textChanged, this,
          [this] { run_.setMemoText(Memo1->toPlainText().toStdString()); });
  // Automatic points and delayed step commands run from the timer without passing through forward;
  // this signal is what brings their results to the window.
  connect(&timer_, &DueTimer::ran, this, &TForm2::refresh);
}

void TForm2::forward(const std::function<void()>& call) {
  // The call comes first because it can change when the run is next due: Start sets a point time
  // and Stop removes it. Rescheduling earlier would leave the timer aimed at the old time.
  call();
  timer_.reschedule();
  refresh();
}

void TForm2::refresh() {
  if (run_.memoRevision() != shownMemo_) {
    shownMemo_ = run_.memoRevision();
    // This fires textChanged, which hands the same text back to the run. setMemoText leaves the
    // revision alone, so that does not cause another refresh.
    Memo1->setPlainText(QString::fromStdString(run_.memoText()));
    // Replacing the text puts the cursor at the start; moving it to the end keeps the newest point
    // in view.
    Memo1->moveCursor(QTextCursor::End);
    ShowFile();
  }
  if (run_.statusRevision() != shownStatus_) {
    shownStatus_ = run_.statusRevision();
    ShowStatus(QString::fromStdString(run_.statusText()));
  }
  // Set without a revision check, as the caption comes from the calibration and has no counter of
  // its own.
  Button48->setText(QString::fromStdString(run_.calibration().ButtonCaption()));
  ShowNextPoint();
}

void TForm2::OpenPort() {
  // An open port is left as it is, and a successful open returns silently; what follows handles a
  // failed open.
  if (ComPort2_.isOpen() || ComPort2_.open()) return;
  const QString text = tr("Ошибка Открытия COM порта 2");
  ShowStatus(text + QStringLiteral(" (") + ComPort2_.settings().name + QStringLiteral("): ") +
             QString::fromStdString(ComPort2_.errorString()));
  // Allocated on the heap because open() returns at once, while the box is still on screen; it
  // deletes itself when closed.
  auto* box = new QMessageBox(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("OpenFailureBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm2::OpenSettings() {
  auto* dialog = new PortSettingsDialog(ComPort2_.settings(), tr("com2 настр"), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The lambda may still read the dialog here: deletion on close is deferred to the event loop.
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    ComPort2_.setSettings(dialog->settings());
    // An open port takes the new settings at once.
    if (ComPort2_.isOpen()) {
      // Closing must come first, since OpenPort does nothing while the port is open. If reopening
      // fails, the port stays closed and OpenPort reports it.
      ComPort2_.close();
      OpenPort();
    }
  });
  dialog->open();
}

void TForm2::ShowStatus(const QString& text) {
  StatusLine->setText(text);
}

void TForm2::ShowFile() {
  // The file's folder is the working directory unless told otherwise: say which one it is.
  std::error_code error;
  const std::filesystem::path file = run_.calibration().filePath();
  // The error_code overload does not throw; on failure the path is shown as the calibration holds
  // it.
  const std::filesystem::path full = std::filesystem::absolute(file, error);
  const std::filesystem::path shown = error ? file : full.lexically_normal();
  FileLine->setText(tr("Точки сохраняются в %1").arg(QString::fromStdString(shown.string())));
  FileLine->show();
}

void TForm2::ShowNextPoint() {
  const std::optional<int64_t> ms = msToNextPoint();
  NextPointLine->setVisible(ms.has_value());
  if (!ms) {
    countdown_.stop();
    return;
  }
  // Rounds up, so the line reads 0 only once the point is due: 6001 ms shows 7, 6000 shows 6 and 1
  // shows 1. An overdue point counts as 0 rather than negative.
  const int64_t seconds = (std::max<int64_t>(0, *ms) + 999) / 1000;
  NextPointLine->setText(tr("Следующая точка через %1 с").arg(seconds));
  // Refresh also comes through here, and restarting a running timer would put off its next tick
  // each time.
  if (!countdown_.isActive()) countdown_.start();
}

std::optional<int64_t> TForm2::msToNextPoint() const {
  const std::optional<int64_t> due = run_.nextPointAtMs();
  if (!due) return std::nullopt;
  // Capped at one interval, so the line never promises a wait longer than 7 s; a due time already
  // past comes out negative.
  return std::min<int64_t>(*due - clock_.monotonicMs(), CalibrationRun::kPointIntervalMs);
}

}  // namespace kalven6
