// The re-filter buttons below the chart in two rows: "ADD", "Clear", "FILTR" with `SpinEdit3`,
// "S10 (from S16)", "Filtr_lin S14"; then "Init Filtr ARU", "Init Filtr VCNL", the three idle
// buttons `Button12`, `Button17`, `Button26` and any chart command the window adds. A re-filter
// command over a long recording runs in slices between window events, with its progress shown, and
// comes out as one uninterrupted run would: live samples are held back meanwhile, and commands
// given during a run follow it in order. Each command (and "ADD", "Clear") is one step of the
// chart's undo history, named by its button.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

#include "base/qt/status_reporter.h"
#include "chart/chart.h"
#include "chart/refilter.h"
#include "signal/filter_bank.h"

namespace kalven6 {

class RefilterPanel : public QWidget {
  Q_OBJECT
 public:
  // Holds incoming samples back (true) and lets them through again (false); may be empty.
  using HoldLiveFn = std::function<void(bool held)>;

  // `filters`: the live chain's instances, which the commands step; failures go to `report`.
  RefilterPanel(Chart& chart, FilterBank& filters, StatusReporter report, HoldLiveFn holdLive,
                QWidget* parent = nullptr);

  // Places a further chart command at the end of the second row.
  void addCommand(QAbstractButton* button);
  ~RefilterPanel() override;

  // Source points per slice (about 12 ms of work); tests make it small.
  void setSlicePoints(size_t points) { slicePoints_ = points; }
  // A command runs or waits.
  bool busy() const { return run_ != nullptr; }

  QPushButton* Button42 = nullptr;  // "ADD"
  QPushButton* Button43 = nullptr;  // "Clear"
  QPushButton* Button44 = nullptr;  // "FILTR"
  QSpinBox* SpinEdit3 = nullptr;    // every change runs "FILTR"
  QPushButton* Button46 = nullptr;  // "S10 (from S16)"
  QPushButton* Button47 = nullptr;  // "Filtr_lin S14"
  QPushButton* Button11 = nullptr;  // "Init Filtr ARU": no effect
  QCheckBox* CheckBox3 = nullptr;   // "Init Filtr VCNL": nothing reads it
  QPushButton* Button12 = nullptr;  // idle
  QPushButton* Button17 = nullptr;  // idle
  QPushButton* Button26 = nullptr;  // idle
  QProgressBar* RefilterProgress = nullptr;

 signals:
  // A run has begun (true) or every command given has ended (false): other writers of the chart
  // wait meanwhile.
  void busyChanged(bool busy);

 private:
  void Queue(RefilterCommand command);
  void StartNext();
  void RunSlice();
  void Finish();
  // The caption of the button that gives `command`: the name of its undo step.
  QString captionOf(RefilterCommand command) const;

  Chart& chart_;
  FilterBank& filters_;
  StatusReporter report_;
  HoldLiveFn holdLive_;
  size_t slicePoints_ = 65536;
  std::deque<RefilterCommand> waiting_;
  std::unique_ptr<RefilterRun> run_;
  QTimer sliceTimer_;
  QHBoxLayout* secondRow_ = nullptr;
};

}  // namespace kalven6
