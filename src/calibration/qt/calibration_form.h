// The linearization-calibration window (`Form2`). It exists from start-up, stays hidden until the
// The linearization-calibration window (`Form2`). It exists from start-up, stays hidden until the
// menu shows it, and closing it only hides it. The calibration run is the station core's (the
// memo's text, the counters, the automatic points of `Timer4` and the step commands, run by the
// station's one timer): the window shows it and forwards its controls and the memo's edits to it.
// It opens, closes and sets up the calibration port `ComPort2`, which the run writes to. It says
// where the point file is written and, while points are taken automatically, how long until the
// next one.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "base/qt/due_timer.h"
#include "base/qt/scaled_clock.h"
#include "calibration/calibration_run.h"
#include "link/qt/qt_serial_port.h"

namespace kalven6 {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  // `port`: `ComPort2`, set up here for 115200 8N1 on `portName`; the run writes its step commands
  // to it. `timer` runs `run` on `clock`.
  TForm2(CalibrationRun& run, QtSerialPort& port, const QString& portName, const ScaledClock& clock,
         DueTimer& timer, QWidget* parent = nullptr);

  QtSerialPort& ComPort2() { return ComPort2_; }
  const Calibration& calibration() const { return run_.calibration(); }
  const CalibrationRun& run() const { return run_; }
  // Shows the run's state: the memo after a point, the status line, the point caption.
  void refresh();

  QLabel* ComLed2 = nullptr;
  QPushButton* Button49 = nullptr;  // "com2 настр"
  QPushButton* Button50 = nullptr;  // "Open"
  QPushButton* Button51 = nullptr;  // "Close"
  QPushButton* Button52 = nullptr;  // "Send"
  QPushButton* Button1 = nullptr;   // "Start"
  QPushButton* Button54 = nullptr;  // "Stop"
  QPushButton* Button48 = nullptr;  // "ADD Point[n]"
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* StatusLine = nullptr;     // failures in words
  QLabel* FileLine = nullptr;       // the point file's full path, once a point is saved in it
  QLabel* NextPointLine = nullptr;  // seconds to the next automatic point, while there is one

 private:
  // Runs `call` on the run, then reschedules and shows what it did.
  void forward(const std::function<void()>& call);
  void OpenPort();
  void OpenSettings();
  void ShowStatus(const QString& text);
  void ShowFile();
  void ShowNextPoint();
  // Milliseconds until the next automatic point; none while points are taken by hand only.
  std::optional<int64_t> msToNextPoint() const;

  CalibrationRun& run_;
  QtSerialPort& ComPort2_;
  const ScaledClock& clock_;
  DueTimer& timer_;
  uint64_t shownMemo_ = 0;
  uint64_t shownStatus_ = 0;
  QTimer countdown_;  // refreshes NextPointLine
};

}  // namespace kalven6
