// The main window: module link, device controls, chart, 3D view and logs. It builds the panels,
// handing each the parts of the station it works on, turns Qt events into calls on the station
// core and shows the core's state. Its controls are its own: tests and tools find them by name.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include "base/qt/due_timer.h"
#include "base/qt/scaled_clock.h"
#include "link/qt/qt_serial_port.h"
#include "shell/launch_options.h"
#include "shell/night_recorder.h"
#include "shell/station.h"
#include "shell/unfinished_run.h"

class QAction;
class QDateTime;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace kalven6 {

class TForm2;
class ChartFileMenu;
class ChartPanel;
class ConnectionPanel;
class LogView;
class MarksWindow;
class OrientationView;
class RefilterPanel;
class ReplayLoader;
class StreamAlarm;
class ThroughputPanel;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(const LaunchOptions& options, QWidget* parent = nullptr);
  ~TForm1() override;

  // What went wrong while starting (--record, --replay), in words; empty when nothing did. The
  // window is usable either way; main() decides whether the program goes on.
  const QString& startError() const { return startError_; }

  Station& station() { return station_; }
  QtSerialPort& ComPort1() { return ComPort1_; }
  TForm2& Form2() { return *Form2_; }
  ChartPanel* chartPanel() { return chartPanel_; }
  ChartFileMenu* chartFiles() { return chartFiles_; }
  ConnectionPanel* connectionPanel() { return connectionPanel_; }
  ThroughputPanel* throughputPanel() { return throughputPanel_; }
  ReplayLoader& replay() { return *replay_; }
  // "Открыть запись модуля..." once the files are chosen (a night's several captures are joined
  // into one recording): a chart holding data is given up only when the operator agrees; the
  // captures take the chart's place and automatic reconnection goes off, so live data does not
  // join them. False when it did not begin.
  bool openReplay(const QStringList& paths);
  bool openReplay(const QString& path) { return openReplay(QStringList{path}); }

  // Pulls core state into the labels, logs and status bar; runs at display pace (and on demand
  // in tests).
  void RefreshView();

  // Starts recording into `path` (asked for by the save dialog, which has asked before replacing
  // a file); false with the reason in the status bar.
  bool StartRecording(const QString& path);
  void StopRecording();

  // The pause after the closing reset; tests shorten it.
  void setClosePauseMs(int ms) { closePauseMs_ = ms; }
  // Runs the station's timed machines (supervision, throughput, calibration) `scale` times faster
  // than real time (tests).
  void setTimeScale(int scale);
  const ScaledClock& clock() const { return clock_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildLayout();
  void buildChartCommands(QWidget* chartSide);
  void buildRecording();
  // Starts recording into `path`, the capture's header made `now`, and marks the run as
  // recording into it; the reason when the recording could not start.
  std::optional<CaptionMessage> startRecordingInto(const std::string& path, const QDateTime& now,
                                                   CaptureRecorder::Existing existing);
  // A run that ended without its closing steps: a button in the status bar replays its captures
  // (at once with --restore).
  void offerRestore();
  // Replays the unfinished run's captures in place of the chart (asking first when it holds
  // data, as opening a capture does); false when it did not begin.
  bool restoreRun();
  void printTroubles();
  void report(const QString& text);
  void openReplayDialog();
  void openRecordDialog();
  void followPortForRecordDir(bool open);
  // The header of a capture started `now`: its start, the station's version, the port.
  CaptureHeader captureHeader(const QDateTime& now) const;
  void buildChartFiles();
  // "Справка" with the list of keys; then every menu item's shortcut (kept in one table).
  void buildHelp();
  void assignShortcuts();
  void showImport(int seriesCount);
  // The title names the file whose chart the window shows (loaded, saved or replayed).
  void showFileInTitle(const QString& path);
  void runClosingStep();

  LaunchOptions options_;
  // The station's clock: the frames' time labels, the timed machines, the recording's time.
  ScaledClock clock_;
  QtSerialPort ComPort1_;
  QtSerialPort ComPort2_;  // the calibration's positioning device
  Station station_{ComPort1_};
  DueTimer machines_{clock_, [this] { return station_.nextDueMs(); },
                     [this](int64_t nowMs) { station_.RunDue(nowMs); }};
  NightRecorder nights_{station_, {options_.recordDir, options_.recordBudget, options_.runFolder}};
  TForm2* Form2_ = nullptr;
  QString startError_;
  std::optional<UnfinishedRun> unfinishedRun_;  // the run that ended badly, offered for restore
  bool restoring_ = false;                      // the replay under way restores that run
  QPushButton* restoreButton_ = nullptr;

  QLabel* Label1 = nullptr;       // series count after an import
  QLabel* Label27 = nullptr;      // "GLOBAL_DATA_LEN"
  QSpinBox* SpinEdit2 = nullptr;  // MotionThreshold
  OrientationView* GLSceneViewer1 = nullptr;
  LogView* ListBox1 = nullptr;
  LogView* ListBox3 = nullptr;
  LogView* ListBox4 = nullptr;
  QMenu* N4 = nullptr;           // "Настройка"
  QMenu* N1 = nullptr;           // "Графики"
  QMenu* Edit1 = nullptr;        // undo and redo of the chart commands
  QMenu* Help1 = nullptr;        // "Справка"
  QAction* KeysHelp1 = nullptr;  // "Клавиши и сочетания": the keys dialog
  QAction* N6 = nullptr;
  QAction* DarkTheme1 = nullptr;  // the dark look for the run
  QAction* PrintCharts1 = nullptr;
  QAction* EditCharts1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* Import1 = nullptr;
  QAction* ReplayCapture1 = nullptr;  // open a recorded module capture
  QAction* Marks1 = nullptr;          // the marks list (Ctrl+M)
  QAction* RecordCapture1 = nullptr;  // start or stop recording the module's byte stream
  QLabel* RecordingLabel = nullptr;   // status bar: file, size and time of the recording

  ConnectionPanel* connectionPanel_ = nullptr;
  ThroughputPanel* throughputPanel_ = nullptr;
  StreamAlarm* streamAlarm_ = nullptr;  // above the chart: the stream stopped
  ChartPanel* chartPanel_ = nullptr;
  RefilterPanel* refilterPanel_ = nullptr;
  ChartFileMenu* chartFiles_ = nullptr;
  MarksWindow* marksWindow_ = nullptr;
  ReplayLoader* replay_ = nullptr;
  QVBoxLayout* chartColumn_ = nullptr;
  QTimer displayTimer_;
  // Closing runs in timed steps: the module's reset leaves the port (up to kCloseDrainMs), then
  // the pause, then the window closes.
  enum class CloseStep { Drain, Pause };
  QTimer closeTimer_;
  QElapsedTimer closeDrain_;
  CloseStep closeStep_ = CloseStep::Drain;
  int closePauseMs_ = 500;
  bool closing_ = false;
  bool closeDue_ = false;
};

}  // namespace kalven6
