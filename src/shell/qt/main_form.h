// The main window: module link, device controls, chart, 3D view and logs. It turns Qt events into
// calls on the station core and shows the core's state.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "connection/qt/scaled_clock.h"
#include "link/qt/log_view.h"
#include "link/qt/qt_serial_port.h"
#include "orientation/qt/orientation_view.h"
#include "shell/launch_options.h"
#include "shell/station.h"
#include "signal/capture_recorder.h"

class QAction;
class QSpinBox;
class QMenu;
class QCheckBox;

namespace kalven6 {

class TForm2;
class ConnectionPanel;
class ChartPanel;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(const LaunchOptions& options, QWidget* parent = nullptr);
  ~TForm1() override;

  Station& station() { return station_; }
  QtSerialPort& ComPort1() { return ComPort1_; }
  // The clock of live time labels (a replay swaps in the recording's own time meanwhile).
  const Clock& labelClock() const { return labelClock_; }
  TForm2& Form2() { return *Form2_; }

  // Pulls core state into the labels and logs; runs at display pace (and on demand in tests).
  void RefreshView();

  // The pause after the closing reset; tests shorten it.
  void setClosePauseMs(int ms) { closePauseMs_ = ms; }

  // Controls by their names, for the subsystems that extend the window and for tests.
  QLabel* Label21 = nullptr;
  QLabel* Label22 = nullptr;
  QLabel* Label23 = nullptr;
  QLabel* Label24 = nullptr;
  QLabel* Label25 = nullptr;
  QLabel* Label27 = nullptr;
  QSpinBox* SpinEdit2 = nullptr;  // MotionThreshold
  OrientationView* GLSceneViewer1 = nullptr;
  LogView* ListBox1 = nullptr;
  LogView* ListBox3 = nullptr;
  LogView* ListBox4 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button10 = nullptr;
  QLabel* ComLed1 = nullptr;
  QMenu* N4 = nullptr;  // "Настройка"
  QMenu* N1 = nullptr;  // "Графики"
  QAction* N6 = nullptr;
  QAction* PrintCharts1 = nullptr;
  QAction* EditCharts1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* Import1 = nullptr;

  // Where subsystems place their panels.
  QVBoxLayout* chartColumn() { return chartColumn_; }
  QVBoxLayout* controlColumn() { return controlColumn_; }
  // The chart with its controls (Chart1, ChartListBox1, RadioGroup1 ...).
  ChartPanel* chartPanel() { return chartPanel_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildLayout();
  void FormCreate();

  LaunchOptions options_;
  CaptureRecorder recorder_;  // --record: every byte read from ComPort1
  ScaledClock labelClock_;    // time of day of the frames' labels and the status lines
  QtSerialPort ComPort1_;
  Station station_{ComPort1_};
  std::unique_ptr<TForm2> Form2_;
  ConnectionPanel* connectionPanel_ = nullptr;
  ChartPanel* chartPanel_ = nullptr;
  QTimer displayTimer_;
  QVBoxLayout* chartColumn_ = nullptr;
  QVBoxLayout* controlColumn_ = nullptr;
  int closePauseMs_ = 500;
  bool closing_ = false;
};

}  // namespace kalven6
