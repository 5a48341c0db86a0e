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
#include "calibration/calibration_reading.h"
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
  return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

}  // namespace

TForm2::TForm2(const Chart& chart, const QString& portName, std::filesystem::path pointDirectory,
               QWidget* parent)
    : QWidget(parent, Qt::Window), chart_(chart), calibration_(std::move(pointDirectory)) {
  [[maybe_unused]] static const bool accessibleAsWindow = [] {
    QAccessible::installFactory(CalibrationWindowAccessible);
    return true;
  }();
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Form2"));
  resize(520, 380);
  clock_.start();

  PortSettings settings;
  settings.name = portName;
  settings.baudRate = kCalibrationBaudRate;
  ComPort2_.setSettings(settings);
  // What the positioning device answers is of no interest: it is read and dropped.
  ComPort2_.setOnBytesWaiting([this](size_t count) {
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
  Button50->setAccessibleName(tr("Open calibration port"));
  Button51->setAccessibleName(tr("Close calibration port"));
  Button52 = NewNamed<QPushButton>("Button52", tr("Send"), this);
  for (QPushButton* b : {Button49, Button50, Button51, Button52}) portRow->addWidget(b);
  portRow->addStretch();
  column->addLayout(portRow);

  auto* runRow = new QHBoxLayout;
  Button1 = NewNamed<QPushButton>("Button1", tr("Start"), this);
  Button54 = NewNamed<QPushButton>("Button54", tr("Stop"), this);
  Button48 =
      NewNamed<QPushButton>("Button48", QString::fromStdString(calibration_.ButtonCaption()), this);
  for (QPushButton* b : {Button1, Button54, Button48}) runRow->addWidget(b);
  runRow->addStretch();
  column->addLayout(runRow);

  Memo1 = NewNamed<QPlainTextEdit>("Memo1", QString::fromUtf8(kMemoFirstLine), this);
  Memo1->setAccessibleName(tr("Calibration points"));
  column->addWidget(Memo1, 1);
  StatusLine = NewNamed<QLabel>("StatusLine", this);
  FileLine = NewNamed<QLabel>("FileLine", this);
  FileLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FileLine->hide();
  NextPointLine = NewNamed<QLabel>("NextPointLine", this);
  NextPointLine->hide();
  for (QLabel* line : {StatusLine, FileLine, NextPointLine}) column->addWidget(line);

  Timer4.setObjectName(QStringLiteral("Timer4"));
  Timer4.setInterval(kPointIntervalMs);
  stepTimer_.setSingleShot(true);
  countdown_.setInterval(kCountdownMs);
  connect(&countdown_, &QTimer::timeout, this, &TForm2::ShowNextPoint);

  connect(&ComPort2_, &QtSerialPort::openChanged, this,
          [this](bool open) { ShowComLed(ComLed2, open); });
  connect(Button49, &QPushButton::clicked, this, &TForm2::OpenSettings);
  connect(Button50, &QPushButton::clicked, this, &TForm2::OpenPort);
  connect(Button51, &QPushButton::clicked, this, [this] { ComPort2_.close(); });
  connect(Button52, &QPushButton::clicked, this, [this] {
    if (std::optional<std::string> error = SendStepCommand(ComPort2_)) ShowStatus(*error);
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    Timer4.start();
    ShowNextPoint();
  });
  connect(Button54, &QPushButton::clicked, this, [this] {
    Timer4.stop();
    ShowNextPoint();
  });
  connect(Button48, &QPushButton::clicked, this, &TForm2::TakePoint);
  connect(&Timer4, &QTimer::timeout, this, &TForm2::TakePoint);
  connect(&stepTimer_, &QTimer::timeout, this, [this] {
    if (std::optional<std::string> error = calibration_.RunDue(clock_.elapsed(), ComPort2_))
      ShowStatus(*error);
    ScheduleStep();
  });
}

void TForm2::TakePoint() {
  const PointOutcome outcome =
      calibration_.TakePoint(CalibrationReading(chart_), Memo1->toPlainText().toStdString(),
                             QLocale().decimalPoint().toStdString(), clock_.elapsed());
  if (outcome.taken) {
    Memo1->setPlainText(QString::fromStdString(outcome.memoText));
    Memo1->moveCursor(QTextCursor::End);
    StatusLine->clear();
    ShowFile();
  }
  if (outcome.message) ShowStatus(*outcome.message);
  Button48->setText(QString::fromStdString(calibration_.ButtonCaption()));
  ScheduleStep();
}

void TForm2::ScheduleStep() {
  if (stepTimer_.isActive()) return;
  if (const std::optional<int64_t> due = calibration_.nextDueMs())
    stepTimer_.start(int(std::max<int64_t>(0, *due - clock_.elapsed())));
}

void TForm2::OpenPort() {
  if (ComPort2_.isOpen() || ComPort2_.open()) return;
  const QString text = tr("Ошибка Открытия COM порта 2");
  ShowStatus((text + QStringLiteral(" (") + ComPort2_.settings().name + QStringLiteral("): ") +
              QString::fromStdString(ComPort2_.errorString()))
                 .toStdString());
  auto* box = new QMessageBox(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("OpenFailureBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm2::OpenSettings() {
  auto* dialog = new PortSettingsDialog(ComPort2_.settings(), tr("com2 настр"), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    ComPort2_.setSettings(dialog->settings());
    // An open port takes the new settings at once.
    if (ComPort2_.isOpen()) {
      ComPort2_.close();
      OpenPort();
    }
  });
  dialog->open();
}

void TForm2::ShowStatus(const std::string& text) {
  StatusLine->setText(QString::fromStdString(text));
}

void TForm2::ShowFile() {
  // The file's folder is the working directory unless told otherwise: say which one it is.
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(calibration_.filePath(), error);
  const std::filesystem::path shown = error ? calibration_.filePath() : full.lexically_normal();
  FileLine->setText(tr("Points saved to %1").arg(QString::fromStdString(shown.string())));
  FileLine->show();
}

void TForm2::ShowNextPoint() {
  const std::optional<int64_t> ms = msToNextPoint();
  NextPointLine->setVisible(ms.has_value());
  if (!ms) {
    countdown_.stop();
    return;
  }
  const int64_t seconds = (std::max<int64_t>(0, *ms) + 999) / 1000;
  NextPointLine->setText(tr("Next point in %1 s").arg(seconds));
  if (!countdown_.isActive()) countdown_.start();
}

std::optional<int64_t> TForm2::msToNextPoint() const {
  if (!Timer4.isActive()) return std::nullopt;
  // A coarse timer may report a little more than its interval just after it starts.
  return std::min(Timer4.remainingTime(), Timer4.interval());
}

}  // namespace kalven6
