// The linearization-calibration window (`Form2`). It exists from start-up, stays hidden until the
// menu shows it, and closing it only hides it: the memo, the counters and the timer carry on. It
// turns its controls into calls on the calibration core, reads the main window's chart at every
// point, and writes step commands to its own port `ComPort2`. The pause between a point and its
// step command runs on a single-shot timer, so the window never blocks. It says where the point
// file is written and, while points are taken automatically, how long until the next one.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "calibration/calibration.h"
#include "chart/chart.h"
#include "link/qt/qt_serial_port.h"

namespace kalven6 {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPointIntervalMs = 7000;

  // `chart`: read at every point. `portName`: the port of `ComPort2` for this run (115200 8N1).
  // The point file goes into `pointDirectory` (the station passes its working directory).
  TForm2(const Chart& chart, const QString& portName, std::filesystem::path pointDirectory,
         QWidget* parent = nullptr);

  QtSerialPort& ComPort2() { return ComPort2_; }
  const Calibration& calibration() const { return calibration_; }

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
  QTimer Timer4;

 private:
  void TakePoint();
  void ScheduleStep();
  void OpenPort();
  void OpenSettings();
  void ShowStatus(const std::string& text);
  void ShowFile();
  void ShowNextPoint();
  // Milliseconds until the next automatic point; none while points are taken by hand only.
  std::optional<int64_t> msToNextPoint() const;

  const Chart& chart_;
  QtSerialPort ComPort2_;
  Calibration calibration_;
  QElapsedTimer clock_;
  QTimer stepTimer_;
  QTimer countdown_;  // refreshes NextPointLine
};

}  // namespace kalven6
