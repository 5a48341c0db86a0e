// The chart column of the main window: the read-out row, `Chart1` with its list box, scroll bar,
// time-window and cursor-mode groups, spin edits, chart buttons, page navigator and playback. Every
// control turns its event into a core operation on the chart; refresh() (at display pace) pulls
// the core state back into the controls and repaints the chart only when it changed.
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "base/qt/status_reporter.h"
#include "chart/chart.h"
#include "chart/qt/chart_widget.h"
#include "chart/qt/measure_panel.h"
#include "chart/qt/night_overview.h"
#include "chart/qt/stacked_chart.h"
#include "link/log_store.h"

class QMenu;

namespace kalven6 {

class ChartPanel : public QWidget {
  Q_OBJECT
 public:
  // Works on `chart`; "CLEAR" empties `logs` with it; "разбить на страницы" goes into
  // `settingsMenu`; failures go to `report`.
  ChartPanel(Chart& chart, StationLogs& logs, QMenu* settingsMenu, StatusReporter report,
             QWidget* parent);

  Chart& chart() { return chart_; }

  // Pulls the core state into the controls; the chart repaints only when it changed.
  void refresh();
  // Shows the time-window choice and visible zones the core holds now (after a change that did
  // not come from these controls, such as the end of a replay).
  void showTimeWindow();

  QLabel* Label21 = nullptr;  // read-out: VCNL
  QLabel* Label22 = nullptr;  // ACC X
  QLabel* Label23 = nullptr;  // ACC Y
  QLabel* Label24 = nullptr;  // ACC Z
  QLabel* Label25 = nullptr;  // time
  // Shown while the window does not follow live data (Space on the chart).
  QLabel* FollowPaused1 = nullptr;
  ChartWidget* Chart1 = nullptr;
  StackedChart* Stacked = nullptr;  // shown instead of `Chart1` while "Панели" is checked
  // Below the chart, docked or floating on its own: the values at the cursors and the
  // measurement between A and B; shown by `MeasureView1` ("Настройка", F7) and when a measuring
  // cursor is placed. The chart keeps its width.
  MeasurePanel* Measure1 = nullptr;
  QDockWidget* MeasureDock1 = nullptr;
  QAction* MeasureView1 = nullptr;
  // Under the chart: the whole night in epochs with the window framed; `NightOverview1`
  // ("Обзор ночи" in "Настройка") shows or hides it, `NightReview1` ("Обзор ночи: параметры…")
  // sets the rest thresholds and the position names. Both are kept between runs.
  NightOverview* Overview1 = nullptr;
  QAction* NightOverview1 = nullptr;
  QAction* NightReview1 = nullptr;
  QListWidget* ChartListBox1 = nullptr;
  QScrollBar* ChartScrollBar1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* RadioGroup1Buttons = nullptr;
  QGroupBox* RadioGroup2 = nullptr;
  QButtonGroup* RadioGroup2Buttons = nullptr;
  QSpinBox* SpinEdit6 = nullptr;
  QSpinBox* SpinEdit7 = nullptr;
  QSpinBox* SpinEdit8 = nullptr;
  QSpinBox* SpinEdit12 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label20 = nullptr;
  QLabel* Label33 = nullptr;
  QLabel* Label36 = nullptr;
  QLabel* Label37 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* Button25 = nullptr;
  QPushButton* Button27 = nullptr;
  QPushButton* Button45 = nullptr;
  QComboBox* PlaybackSpeed = nullptr;  // beside "Play/Stop": 1x (default) .. 120x
  QWidget* ChartPageNavigator1 = nullptr;
  QToolButton* PageFirst = nullptr;
  QToolButton* PagePrevious = nullptr;
  QToolButton* PageNext = nullptr;
  QToolButton* PageLast = nullptr;
  QAction* N5 = nullptr;           // "разбить на страницы" in "Настройка"
  QAction* StackedView = nullptr;  // "Панели" in "Настройка"
  // Undo and redo of the commands that change series (Ctrl+Z, Ctrl+Shift+Z); the window puts them
  // in its menu.
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  QTimer Timer3;

 protected:
  // Keeps the full-screen chart covering the client area while the window is resized.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A theme change redraws the legend on the chart's new background.
  void changeEvent(QEvent* event) override;

 private:
  void buildReadoutRow();
  void buildTopRow();
  void buildChartRow();
  void buildBottomRows();
  void wireMenus();
  void showReadout(const CursorReadout& r);
  void showPlayback();
  void showSeriesList();
  void showSelection();
  void showError(const std::string& text);
  void showHistory();
  void showMeasuring();
  void buildOverview();
  void openNightReview();
  // Runs a command of `button` as one step of the undo history, named by its caption.
  void record(const QAbstractButton* button, const std::function<void()>& command);
  void undoOrRedo(bool undo);
  void setFullScreen(bool on);
  void setStacked(bool on);
  QWidget* clientArea() const;

  Chart& chart_;
  StationLogs& logs_;
  QMenu* settingsMenu_;
  StatusReporter report_;
  QHBoxLayout* chartRow_ = nullptr;
  QTimer refreshTimer_;
  // What the series list was last brought up to: titles and looks change only with an edit.
  struct ListShown {
    uint64_t editRevision;
    std::array<bool, kSeriesCount> visible;
    bool operator==(const ListShown&) const = default;
  };
  std::optional<ListShown> listShown_;
  bool measureCursorsSet_ = false;  // whether A or B was set at the last refresh
};

}  // namespace kalven6
