/*
 * Runs re-filter commands over the chart one at a time, without blocking the window. Queue appends
 * a command, StartNext opens its undo step and creates the run, RunSlice advances a long one from
 * a timer, and Finish closes the step and goes on to the next. A set `run_` is the busy state:
 * live samples are held from the first StartNext of a series to its last Finish.
 */
#include "chart/qt/refilter_panel.h"

#include <QVBoxLayout>

#include "base/qt/clamping_spin_box.h"
#include "base/qt/named_control.h"

namespace kalven6 {

RefilterPanel::RefilterPanel(Chart& chart, FilterBank& filters, StatusReporter report,
                             HoldLiveFn holdLive, QWidget* parent)
    : QWidget(parent),
      chart_(chart),
      filters_(filters),
      report_(std::move(report)),
      holdLive_(std::move(holdLive)) {
  setObjectName(QStringLiteral("RefilterPanel"));
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* firstRow = new QHBoxLayout;
  secondRow_ = new QHBoxLayout;
  rows->addLayout(firstRow);
  rows->addLayout(secondRow_);
  QHBoxLayout* row = firstRow;
  // Takes `row` by reference, so pointing it at the second row further down sends the later
  // buttons there.
  const auto button = [this, &row](const char* name, const QString& caption) {
    auto* b = NewNamed<QPushButton>(name, caption, this);
    row->addWidget(b);
    return b;
  };
  Button42 = button("Button42", tr("ADD"));
  Button43 = button("Button43", tr("Clear"));
  Button43->setAccessibleName(tr("Очистить S16"));
  Button44 = button("Button44", tr("FILTR"));
  // A number typed beyond the range becomes the nearest limit, as in the device fields.
  SpinEdit3 = NewNamed<ClampingSpinBox>("SpinEdit3", this);
  SpinEdit3->setRange(1, 10000);
  // Set before valueChanged is connected, so building the panel queues no command.
  SpinEdit3->setValue(1);
  // A change of its value runs "FILTR"; the value itself is not used.
  SpinEdit3->setAccessibleName(tr("FILTR при каждом изменении"));
  row->addWidget(SpinEdit3);
  Button46 = button("Button46", tr("S10 (from S16)"));
  Button47 = button("Button47", tr("Filtr_lin S14"));
  RefilterProgress = NewNamed<QProgressBar>("RefilterProgress", this);
  RefilterProgress->setMaximumWidth(160);
  RefilterProgress->hide();
  row->addWidget(RefilterProgress);
  row->addStretch();

  row = secondRow_;
  Button11 = button("Button11", tr("Init Filtr ARU"));
  CheckBox3 = NewNamed<QCheckBox>("CheckBox3", tr("Init Filtr VCNL"), this);
  row->addWidget(CheckBox3);
  Button12 = button("Button12", tr("Button12"));
  Button17 = button("Button17", tr("Button17"));
  Button26 = button("Button26", tr("Button26"));
  row->addStretch();

  connect(Button42, &QPushButton::clicked, this, [this] {
    chart_.history().record(Button42->text().toStdString(), [this] { AppendRamp(chart_.store()); });
  });
  connect(Button43, &QPushButton::clicked, this, [this] {
    chart_.history().record(Button43->accessibleName().toStdString(),
                            [this] { ClearSeries16(chart_.store()); });
  });
  connect(Button44, &QPushButton::clicked, this, [this] { Queue(RefilterCommand::RemLowPass); });
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { Queue(RefilterCommand::RemLowPass); });
  connect(Button46, &QPushButton::clicked, this, [this] { Queue(RefilterCommand::HiPassS10); });
  connect(Button47, &QPushButton::clicked, this, [this] { Queue(RefilterCommand::LinS14); });

  // "ADD" and "Clear" write the chart at once; they wait for the end of a run.
  for (QPushButton* b : {Button42, Button43})
    connect(this, &RefilterPanel::busyChanged, b, &QWidget::setDisabled);
  // A zero interval fires once per pass of the event loop, which lets window events in between
  // slices.
  sliceTimer_.setInterval(0);
  connect(&sliceTimer_, &QTimer::timeout, this, &RefilterPanel::RunSlice);
}

void RefilterPanel::addCommand(QAbstractButton* button) {
  // The last item of the row is its stretch; inserting before it keeps the buttons together at the
  // left.
  secondRow_->insertWidget(secondRow_->count() - 1, button);
}

RefilterPanel::~RefilterPanel() {
  // A panel destroyed during a run must let the live samples through again, as no Finish will
  // follow.
  if (run_ && holdLive_) holdLive_(false);
}

QString RefilterPanel::captionOf(RefilterCommand command) const {
  switch (command) {
    case RefilterCommand::RemLowPass:
      return Button44->text();
    case RefilterCommand::HiPassS10:
      return Button46->text();
    case RefilterCommand::LinS14:
      break;
  }
  return Button47->text();
}

// During a run the command only waits; Finish picks it up.
void RefilterPanel::Queue(RefilterCommand command) {
  waiting_.push_back(command);
  if (!run_) StartNext();
}

// Needs a waiting command. When called from Finish, `run_` still holds the ended run, so the hold
// and busyChanged(true) happen once per series and not per command.
void RefilterPanel::StartNext() {
  const RefilterCommand command = waiting_.front();
  waiting_.pop_front();
  if (!run_) {
    if (holdLive_) holdLive_(true);
    emit busyChanged(true);
  }
  // Each command is one step of the undo history, from emptying its targets to its last point.
  chart_.history().begin(captionOf(command).toStdString());
  run_ = std::make_unique<RefilterRun>(chart_.store(), filters_, command);
  // A short command finishes at once; only a long one shows its progress.
  if (run_->total() <= slicePoints_) {
    // A source without points also ends here, so RunSlice never divides by a total of zero.
    run_->Step(run_->total());
    Finish();
    return;
  }
  RefilterProgress->setRange(0, 1000);
  RefilterProgress->setValue(0);
  RefilterProgress->show();
  sliceTimer_.start();
}

void RefilterPanel::RunSlice() {
  if (!run_->Step(slicePoints_)) {
    // Scaled to thousandths, so the bar's int range does not depend on the recording's length:
    // 150000 of 600000 points show as 250.
    RefilterProgress->setValue(int(run_->processed() * 1000 / run_->total()));
    return;
  }
  // Stopped before Finish, which may start the next long command and with it this timer; stopping
  // afterwards would stall that run.
  sliceTimer_.stop();
  RefilterProgress->hide();
  Finish();
}

// Closes the undo step first, since StartNext opens another. A command that failed is reported and
// the waiting ones still run.
void RefilterPanel::Finish() {
  chart_.history().end();
  if (run_->error() && report_) report_(QString::fromStdString(*run_->error()));
  if (!waiting_.empty()) {
    StartNext();
    return;
  }
  // Cleared before the calls below, so busy() already reads false for whoever they reach.
  run_.reset();
  if (holdLive_) holdLive_(false);
  emit busyChanged(false);
}

}  // namespace kalven6
