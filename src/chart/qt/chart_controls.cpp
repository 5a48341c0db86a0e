/*
 * Builds the chart's panel of controls and keeps it in step with the Chart it shows. Handlers
 * change the chart or its view through free functions, then mostly call refresh, which copies the
 * state back into the widgets. A timer calls refresh too, so changes made elsewhere appear without
 * a notice. Where copying back would set off a handler, the widget's signals are blocked, so that
 * showing a state is not taken for a command.
 */
#include "chart/qt/chart_controls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/qt/caption.h"
#include "base/qt/named_control.h"
#include "chart/chart_commands.h"
#include "chart/chart_keys.h"
#include "chart/interaction.h"
#include "chart/measurement.h"
#include "chart/paging.h"
#include "chart/playback.h"
#include "chart/qt/legend_icon.h"
#include "chart/qt/night_review_dialog.h"
#include "chart/qt/night_review_store.h"
#include "chart/scroll_bar.h"
#include "chart/time_window.h"

namespace kalven6 {

namespace {

constexpr int kRefreshMs = 33;
constexpr int kListBoxWidth = 180;  // box, legend picture and title
constexpr int kMeasureRowsShown = 10;

// The button ids are the indices of the captions, so a handler's id can be used directly as a mode
// or a window choice. The button group is handed back through the reference and belongs to the
// box. `checked` must be a valid index, because the button looked up for it is used without a
// test.
template <size_t N>
QGroupBox* NewRadioGroup(const char* name, const QString& title,
                         const std::array<const char*, N>& captions, int checked,
                         QButtonGroup*& buttons, QWidget* parent, int perRow = int(N)) {
  auto* box = NewNamed<QGroupBox>(name, title, parent);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(2);
  buttons = new QButtonGroup(box);
  for (size_t i = 0; i < N; ++i) {
    auto* r = new QRadioButton(Caption(captions[i]), box);
    buttons->addButton(r, int(i));
    // With 8 to a row, index 9 goes to row 1, column 1.
    grid->addWidget(r, int(i) / perRow, int(i) % perRow);
  }
  buttons->button(checked)->setChecked(true);
  return box;
}

}  // namespace

// The build steps depend on their order: the chart row needs Chart1, and the overview is inserted
// next to the finished chart row. The settings menu must not be null, since wireMenus and
// buildOverview add their actions to it without a test.
ChartPanel::ChartPanel(Chart& chart, StationLogs& logs, QMenu* settingsMenu, StatusReporter report,
                       QWidget* parent)
    : QWidget(parent),
      chart_(chart),
      logs_(logs),
      settingsMenu_(settingsMenu),
      report_(std::move(report)) {
  setObjectName(QStringLiteral("ChartPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  Chart1 = new ChartWidget(chart_, this);
  buildReadoutRow();
  buildTopRow();
  buildChartRow();
  buildBottomRows();
  wireMenus();
  buildOverview();

  Timer3.setObjectName(QStringLiteral("Timer3"));
  Timer3.setInterval(kPlaybackIntervalMs);
  connect(&Timer3, &QTimer::timeout, this, [this] {
    // On a stop the step has already switched playing off in the view; showPlayback then halts
    // this timer and changes the button's caption.
    const PlaybackStepResult r = PlaybackStep(chart_);
    if (r.stopped) showPlayback();
    if (r.error) showError(*r.error);
    // The read-out follows the cursor the step placed in the window's middle.
    if (!r.stopped && !r.error)
      if (const std::optional<CursorReadout> readout = ReadCursor(chart_)) showReadout(*readout);
  });
  connect(&refreshTimer_, &QTimer::timeout, this, &ChartPanel::refresh);
  refreshTimer_.start(kRefreshMs);
  // Fills the widgets at once rather than after the first timer period.
  refresh();
}

void ChartPanel::buildReadoutRow() {
  auto* row = new QHBoxLayout;
  // Pairs the address of each label member with its object name, so one loop can create the label,
  // store it in the member and lay it out.
  const std::array<std::pair<QLabel**, const char*>, 5> labels = {{{&Label21, "Label21"},
                                                                   {&Label22, "Label22"},
                                                                   {&Label23, "Label23"},
                                                                   {&Label24, "Label24"},
                                                                   {&Label25, "Label25"}}};
  for (const auto& [label, name] : labels) {
    *label = NewNamed<QLabel>(name, this);
    row->addWidget(*label);
  }
  FollowPaused1 = NewNamed<QLabel>(
      "FollowPaused1", tr("Пауза: окно стоит, данные идут (Пробел — продолжить)"), this);
  // Stays hidden until showMeasuring finds that following is paused.
  FollowPaused1->hide();
  row->addWidget(FollowPaused1);
  row->addStretch();
  // These texts stand until a read-out brings a value for the label; showReadout skips fields that
  // have none.
  Label21->setText(QStringLiteral("VCNL=00000"));
  Label22->setText(QStringLiteral("ACC X=00000"));
  Label23->setText(QStringLiteral("ACC Y=00000"));
  Label24->setText(QStringLiteral("ACC Z=00000"));
  Label25->setText(QStringLiteral("00:00:00.000"));
  // The cast holds because the constructor gave the panel a QVBoxLayout; the other build methods
  // rely on this too.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void ChartPanel::buildTopRow() {
  auto* row = new QHBoxLayout;
  Label20 = NewNamed<QLabel>("Label20", this);
  Label20->setMinimumWidth(120);
  row->addWidget(Label20);
  RadioGroup2 = NewRadioGroup("RadioGroup2", tr("CursorMode"), kCursorModeCaptions, 0,
                              RadioGroup2Buttons, this);
  row->addWidget(RadioGroup2);
  // The id is cast straight to CursorMode, so the captions must stay in the order of its values.
  connect(RadioGroup2Buttons, &QButtonGroup::idClicked, this,
          [this](int id) { chart_.view().setMode(CursorMode(id)); });

  SpinEdit6 =
      NewUnlimitedSpinEdit("SpinEdit6", tr("Видимая_зона_1"), chart_.view().keepLeft(), this);
  SpinEdit7 =
      NewUnlimitedSpinEdit("SpinEdit7", tr("Видимая_зона_2"), chart_.view().freeRight(), this);
  SpinEdit8 = NewUnlimitedSpinEdit("SpinEdit8", tr("Redraw: множитель k, 1/10000"),
                                   chart_.view().redrawFactor(), this);
  SpinEdit12 =
      NewUnlimitedSpinEdit("SpinEdit12", tr("Redraw: сдвиг c"), chart_.view().redrawOffset(), this);
  // Connected after the boxes got their values from the view, so filling them does not write back.
  connect(SpinEdit6, &QSpinBox::valueChanged, this,
          [this](int v) { chart_.view().setKeepLeft(v); });
  connect(SpinEdit7, &QSpinBox::valueChanged, this,
          [this](int v) { chart_.view().setFreeRight(v); });

  Button7 = NewNamed<QPushButton>("Button7", tr("CLEAR"), this);
  Button8 = NewNamed<QPushButton>("Button8", tr("Clear"), this);
  Button25 = NewNamed<QPushButton>("Button25", tr("Button25"), this);
  Button27 = NewNamed<QPushButton>("Button27", tr("Redraw"), this);
  Label13 = new QLabel(this);
  Label36 = new QLabel(this);
  Label37 = new QLabel(this);
  Label13->setObjectName(QStringLiteral("Label13"));
  Label36->setObjectName(QStringLiteral("Label36"));
  Label37->setObjectName(QStringLiteral("Label37"));
  // Goes through record so that the command can be undone; the button's text names the entry in
  // the history.
  connect(Button7, &QPushButton::clicked, this,
          [this] { record(Button7, [this] { ClearChart(chart_, logs_); }); });
  connect(Button8, &QPushButton::clicked, this,
          [this] { record(Button8, [this] { ClearSeries8(chart_); }); });
  connect(Button25, &QPushButton::clicked, this, [this] {
    record(Button25, [this] { Label13->setText(QString::number(ClearFromStart(chart_))); });
  });
  // Shared by the button and both spin boxes, so a change of either value redraws at once. It
  // captures nothing but the panel, which lets each connection keep its own copy.
  const auto redraw = [this] {
    // Redraw receives just the chart, so both numbers are put into the view first, whichever
    // control started it.
    chart_.view().setRedrawFactor(SpinEdit8->value());
    chart_.view().setRedrawOffset(SpinEdit12->value());
    RedrawResult r;
    // The command fills the local result by reference, so it has to run before record returns; the
    // labels below read the result.
    record(Button27, [this, &r] { r = Redraw(chart_); });
    // The numbers are written with the decimal separator of the user's locale.
    const std::string separator = QLocale().decimalPoint().toStdString();
    Label36->setText(QString::fromStdString(GeneralNumber(r.k, separator)));
    Label37->setText(QString::fromStdString(GeneralNumber(r.c, separator)));
    if (r.error) showError(*r.error);
  };
  connect(Button27, &QPushButton::clicked, this, redraw);
  connect(SpinEdit8, &QSpinBox::valueChanged, this, redraw);
  connect(SpinEdit12, &QSpinBox::valueChanged, this, redraw);

  Button45 = NewNamed<QPushButton>("Button45", tr("Play/Stop"), this);
  connect(Button45, &QPushButton::clicked, this, [this] {
    TogglePlayback(chart_);
    showPlayback();
  });
  PlaybackSpeed = NewNamed<QComboBox>("PlaybackSpeed", this);
  PlaybackSpeed->setAccessibleName(tr("Скорость воспроизведения"));
  // The speed travels as item data, so the handler does not depend on the caption's wording. The
  // items are added before the handler is connected, because the first one becomes current and
  // would otherwise set the view's speed.
  for (const int32_t speed : kPlaybackSpeeds) PlaybackSpeed->addItem(tr("%1×").arg(speed), speed);
  connect(PlaybackSpeed, &QComboBox::currentIndexChanged, this, [this](int index) {
    chart_.view().setPlaybackSpeed(PlaybackSpeed->itemData(index).toInt());
  });

  // Two rows: the window and playback controls beside the cursor mode, the series commands below
  // across the whole column, so the chart column stays narrow enough for a laptop screen.
  auto* commandRow = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{SpinEdit6, SpinEdit7, Button45, PlaybackSpeed})
    row->addWidget(w, 0, Qt::AlignTop);
  row->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{Button7, Button25, Button8, Button27, SpinEdit8,
                                                    SpinEdit12, Label36, Label37, Label13})
    commandRow->addWidget(w);
  commandRow->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  static_cast<QVBoxLayout*>(layout())->addLayout(commandRow);
}

void ChartPanel::buildChartRow() {
  // The list keeps its width; the chart takes all the rest, however the window is resized.
  auto* rowWidget = new QWidget(this);
  chartRow_ = new QHBoxLayout(rowWidget);
  chartRow_->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 against the list's 0 is what gives the chart the spare width.
  chartRow_->addWidget(Chart1, 1);
  ChartListBox1 = NewNamed<QListWidget>("ChartListBox1", rowWidget);
  chartRow_->addWidget(ChartListBox1);
  ChartListBox1->setAccessibleName(tr("Серии на графике"));
  ChartListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ChartListBox1->setFixedWidth(kListBoxWidth);
  ChartListBox1->setIconSize(QSize(kLegendIconWidth, kLegendIconHeight));
  // The items follow the series table, so a row number is also a series position. The handlers
  // below, showSeriesList and showSelection pass one for the other, which means the list must not
  // be sorted or filtered.
  for (const SeriesDef& def : kSeriesTable) {
    auto* item = new QListWidgetItem(QString::fromUtf8(def.title), ChartListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Replaces the check marks and titles set above with what the view and the store hold.
  showSeriesList();
  // Qt sends this signal for a change of text or icon as well as of the check mark, which is why
  // showSeriesList blocks it while it updates the items.
  connect(ChartListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    chart_.view().setVisible(ChartListBox1->row(item), item->checkState() == Qt::Checked);
  });
  connect(ChartListBox1, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> sel = ChartListBox1->selectedItems();
    // Clearing first covers the case of an empty selection, which leaves "Move" and "Scale"
    // without a series.
    chart_.view().setSelected(std::nullopt);
    if (!sel.isEmpty()) chart_.view().setSelected(ChartListBox1->row(sel.front()));
  });
  static_cast<QVBoxLayout*>(layout())->addWidget(rowWidget, 1);

  Stacked = new StackedChart(chart_, rowWidget);
  Stacked->hide();
  // Goes between the chart and the list with the same stretch as the chart. setStacked shows one
  // of the two at a time, and a hidden widget takes no room in the layout.
  chartRow_->insertWidget(1, Stacked, 1);
  // Docked below the chart row, so the chart keeps its width; its title bar floats it anywhere
  // (a double click docks it again).
  MeasureDock1 = new QDockWidget(tr("Значения у курсоров"), this);
  MeasureDock1->setObjectName(QStringLiteral("MeasureDock1"));
  // Without the closable feature the dock has no close button, so the menu action stays in
  // agreement with what is shown.
  MeasureDock1->setFeatures(QDockWidget::DockWidgetFloatable);
  Measure1 = new MeasurePanel(chart_, MeasureDock1);
  MeasureDock1->setWidget(Measure1);
  // A few rows of the table in view (it scrolls), so the chart keeps most of its height too.
  Measure1->setMaximumHeight(Measure1->fontMetrics().lineSpacing() * kMeasureRowsShown);
  // The panel is hidden on its own besides the dock, so showing the dock is not enough; the menu
  // action shows both.
  Measure1->hide();
  MeasureDock1->hide();
  static_cast<QVBoxLayout*>(layout())->addWidget(MeasureDock1);
  // The panes get the same connections as the single chart, so read-outs, view changes and
  // refusals are handled alike whichever chart they come from. Full screen is connected for the
  // single chart alone.
  std::vector<ChartWidget*> charts = {Chart1};
  for (int i = 0; i < kPaneCount; ++i) charts.push_back(Stacked->pane(i));
  for (ChartWidget* c : charts) {
    connect(c, &ChartWidget::readoutChanged, this, &ChartPanel::showReadout);
    connect(c, &ChartWidget::viewChanged, this, &ChartPanel::refresh);
    connect(c, &ChartWidget::refusedCommand, this,
            [this](const QString& reason) { showError(reason.toStdString()); });
  }
  connect(Chart1->FullScreen1, &QAction::toggled, this, &ChartPanel::setFullScreen);
}

void ChartPanel::buildBottomRows() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  ChartScrollBar1 = NewNamed<QScrollBar>("ChartScrollBar1", Qt::Horizontal, this);
  ChartScrollBar1->setAccessibleName(tr("Положение графика в записи"));
  ChartScrollBar1->setSingleStep(kScrollSmallChange);
  connect(ChartScrollBar1, &QScrollBar::valueChanged, this, [this](int value) {
    // A value the chart already yields is no move by the user, so it causes neither a scroll nor a
    // refresh.
    if (value == ScrollBarFor(chart_).value) return;
    ScrollTo(chart_, value);
    refresh();
  });
  v->addWidget(ChartScrollBar1);

  // Seconds to minutes on one row, hours below: narrow enough for a laptop's chart column.
  constexpr int kWindowChoicesPerRow = 8;
  RadioGroup1 =
      NewRadioGroup("RadioGroup1", QString(), kTimeWindowCaptions, chart_.view().windowChoice(),
                    RadioGroup1Buttons, this, kWindowChoicesPerRow);
  connect(RadioGroup1Buttons, &QButtonGroup::idClicked, this, [this](int id) {
    ApplyTimeWindow(chart_, id);
    // Reads the choice and both zone values back from the view, so the controls show what it
    // really holds after the command.
    showTimeWindow();
    refresh();
  });
  v->addWidget(RadioGroup1);

  auto* row = new QHBoxLayout;
  ChartPageNavigator1 = NewNamed<QWidget>("ChartPageNavigator1", this);
  auto* nav = new QHBoxLayout(ChartPageNavigator1);
  nav->setContentsMargins(0, 0, 0, 0);
  // Keeps each button's member and its command together; the arrows below must be in the same
  // order.
  const std::array<std::pair<QToolButton**, PageButton>, 4> buttons = {
      {{&PageFirst, PageButton::First},
       {&PagePrevious, PageButton::Previous},
       {&PageNext, PageButton::Next},
       {&PageLast, PageButton::Last}}};
  const std::array<QString, 4> arrows = {QStringLiteral("|<"), QStringLiteral("<"),
                                         QStringLiteral(">"), QStringLiteral(">|")};
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new QToolButton(ChartPageNavigator1);
    b->setText(arrows[i]);
    *buttons[i].first = b;
    nav->addWidget(b);
    // A local copy, captured by value, because the handler runs long after this array is gone.
    const PageButton which = buttons[i].second;
    connect(b, &QToolButton::clicked, this, [this, which] {
      NavigatePage(chart_, which);
      refresh();
    });
  }
  row->addWidget(ChartPageNavigator1);
  // The text is replaced by refresh as soon as paging is on; until then the label is hidden.
  Label33 = NewNamed<QLabel>("Label33", tr("Page 9999 of 9999"), this);
  Label33->setVisible(false);
  row->addWidget(Label33);
  row->addStretch();
  v->addLayout(row);
}

// Runs a command under the history's watch. The name is the button's text at that moment, and
// showHistory puts it into the undo and redo menu texts.
void ChartPanel::record(const QAbstractButton* button, const std::function<void()>& command) {
  chart_.history().record(button->text().toStdString(), command);
}

void ChartPanel::undoOrRedo(bool undo) {
  // Refreshes just when the history reports that it had something to undo or redo.
  if (undo ? chart_.history().undo() : chart_.history().redo()) refresh();
}

void ChartPanel::showHistory() {
  const UndoHistory& h = chart_.history();
  // Writes a property when it differs and not otherwise, since this runs with each refresh, about
  // 30 times a second.
  const auto show = [](QAction* action, bool enabled, const QString& text) {
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
    if (action->text() != text) action->setText(text);
  };
  const auto name = [](const std::string& n) { return QString::fromStdString(n); };
  // The name is asked for after canUndo has confirmed that there is an entry; the same holds for
  // redo.
  show(Undo1, h.canUndo(),
       h.canUndo() ? tr("Отменить: %1").arg(name(h.undoName())) : tr("Отменить"));
  show(Redo1, h.canRedo(),
       h.canRedo() ? tr("Повторить: %1").arg(name(h.redoName())) : tr("Повторить"));
}

void ChartPanel::wireMenus() {
  Undo1 = new QAction(tr("Отменить"), this);
  Undo1->setObjectName(QStringLiteral("Undo1"));
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Redo1 = new QAction(tr("Повторить"), this);
  Redo1->setObjectName(QStringLiteral("Redo1"));
  Redo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  connect(Undo1, &QAction::triggered, this, [this] { undoOrRedo(true); });
  connect(Redo1, &QAction::triggered, this, [this] { undoOrRedo(false); });

  N5 = settingsMenu_->addAction(tr("разбить на страницы"));
  N5->setObjectName(QStringLiteral("N5"));
  N5->setCheckable(true);
  connect(N5, &QAction::toggled, this, [this](bool on) {
    // The paging state changes first, so that the refresh at the end can enable the navigator and
    // write the right page number.
    SetPaging(chart_, on);
    Label33->setVisible(on);
    refresh();
  });
  StackedView = settingsMenu_->addAction(tr("Панели"));
  StackedView->setObjectName(QStringLiteral("StackedView"));
  StackedView->setCheckable(true);
  StackedView->setShortcut(QKeySequence(Qt::Key_F6));
  connect(StackedView, &QAction::toggled, this, &ChartPanel::setStacked);
  MeasureView1 = settingsMenu_->addAction(tr("Значения у курсоров"));
  MeasureView1->setObjectName(QStringLiteral("MeasureView1"));
  MeasureView1->setCheckable(true);
  MeasureView1->setShortcut(QKeySequence(Qt::Key_F7));
  connect(MeasureView1, &QAction::toggled, this, [this](bool on) {
    MeasureDock1->setVisible(on);
    Measure1->setVisible(on);
    // Brings the table up to date immediately, before the next timer tick.
    Measure1->refresh();
  });
}

void ChartPanel::showMeasuring() {
  const ChartView& view = chart_.view();
  // The two are equal exactly when the label is wrong: hidden while paused, or shown while
  // following. isHidden tells the label's own setting, so the test also works while the whole
  // panel is not on screen.
  if (FollowPaused1->isHidden() == view.followPaused())
    FollowPaused1->setHidden(!view.followPaused());
  // A measuring cursor just placed brings its table.
  const bool set = view.measureCursor(MeasureCursor::A) || view.measureCursor(MeasureCursor::B);
  // Reacts to the change from no cursor to at least one. The user can therefore close the table
  // while cursors are set, and placing the second one does not open it again; removing both and
  // placing one does.
  if (set && !measureCursorsSet_) MeasureView1->setChecked(true);
  measureCursorsSet_ = set;
  Measure1->refresh();
}

void ChartPanel::buildOverview() {
  Overview1 = new NightOverview(chart_, this);
  Overview1->setSettings(LoadNightReviewSettings());
  auto* column = static_cast<QVBoxLayout*>(layout());
  // The layout's parent widget is the chart row itself, so the overview lands directly below it,
  // above the measuring dock and the scroll bar, although it is built last.
  column->insertWidget(column->indexOf(chartRow_->parentWidget()) + 1, Overview1);
  connect(Overview1, &NightOverview::moved, this, &ChartPanel::refresh);

  NightOverview1 = settingsMenu_->addAction(tr("Обзор ночи"));
  NightOverview1->setObjectName(QStringLiteral("NightOverview1"));
  NightOverview1->setCheckable(true);
  // Set before the handler is connected, so the stored choice is not saved again on start; the
  // line below applies it to the widget instead.
  NightOverview1->setChecked(LoadOverviewShown());
  Overview1->setVisible(NightOverview1->isChecked());
  // Saves the choice at once, and the refresh then fills an overview that was not updated while
  // hidden.
  connect(NightOverview1, &QAction::toggled, this, [this](bool on) {
    SaveOverviewShown(on);
    Overview1->setVisible(on);
    refresh();
  });
  NightReview1 = settingsMenu_->addAction(tr("Обзор ночи: параметры..."));
  NightReview1->setObjectName(QStringLiteral("NightReview1"));
  connect(NightReview1, &QAction::triggered, this, &ChartPanel::openNightReview);
}

void ChartPanel::openNightReview() {
  auto* dialog = new NightReviewDialog(Overview1->settings(), this);
  // open returns immediately, so the dialog has to delete itself when it closes. Qt defers that
  // deletion, and the dialog still exists when the accepted handler reads its settings.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    // The settings are both stored for the next start and applied now; cancelling does neither.
    SaveNightReviewSettings(dialog->settings());
    Overview1->setSettings(dialog->settings());
  });
  dialog->open();
}

void ChartPanel::setStacked(bool on) {
  // The full-screen chart is the single one; the panes take its place in the row.
  Chart1->FullScreen1->setChecked(false);
  // Must follow the line above: leaving full screen runs setFullScreen, which puts the chart back
  // into the row and shows it, and would undo this hiding.
  Chart1->setVisible(!on);
  Stacked->setVisible(on);
  // The view just shown may be out of date, because refresh passes over the hidden one.
  refresh();
}

// Copies the chart's state into the widgets. It runs on the timer as well as after commands, so
// most parts first compare and write nothing when the widget is already right.
void ChartPanel::refresh() {
  if (Stacked->isHidden())
    Chart1->refresh();
  else
    Stacked->refresh();
  // The overview is left alone while it is not visible; its menu action refreshes it on showing.
  if (Overview1->isVisible()) Overview1->refresh();
  const ScrollBarView v = ScrollBarFor(chart_);
  if (ChartScrollBar1->minimum() != v.minimum || ChartScrollBar1->maximum() != v.maximum ||
      ChartScrollBar1->pageStep() != v.pageStep || ChartScrollBar1->value() != v.value) {
    // Without the block, setting the range or the value would reach the handler and scroll the
    // chart. The range goes first because Qt limits the value to the current range.
    const QSignalBlocker block(ChartScrollBar1);
    ChartScrollBar1->setRange(v.minimum, v.maximum);
    ChartScrollBar1->setPageStep(v.pageStep);
    ChartScrollBar1->setValue(v.value);
  }
  ChartPageNavigator1->setEnabled(chart_.view().paging().on);
  if (chart_.view().paging().on) Label33->setText(QString::fromStdString(PageLabel(chart_)));
  // Playing can be switched without Button45, for instance by code that changes the view, and the
  // timer and the caption catch up here.
  if (Timer3.isActive() != chart_.view().playing()) showPlayback();
  // The store's edit revision and the visibility stand for what the list shows, so its rows are
  // compared one by one just when either has changed.
  const ListShown list{chart_.store().editRevision(), chart_.view().visibility()};
  if (list != listShown_) {
    showSeriesList();
    listShown_ = list;
  }
  showSelection();
  showHistory();
  showMeasuring();
}

void ChartPanel::showSelection() {
  // The highlighted row is always the series "Move" and "Scale" act on: an import clears the
  // selection, and a row left highlighted would move nothing and could not be chosen again.
  const QList<QListWidgetItem*> highlighted = ChartListBox1->selectedItems();
  const std::optional<int> shown =
      highlighted.isEmpty() ? std::nullopt : std::optional(ChartListBox1->row(highlighted.front()));
  const std::optional<int> selected = chart_.view().selected();
  // Leaves the list untouched in the common case, both when the same row is chosen and when none
  // is.
  if (shown == selected) return;
  // Blocked because the selection handler would write the row back into the view, clearing the
  // view's selection on the way.
  const QSignalBlocker block(ChartListBox1);
  if (selected) {
    ChartListBox1->setCurrentRow(*selected);
  } else {
    ChartListBox1->clearSelection();
    ChartListBox1->setCurrentItem(nullptr);
  }
}

void ChartPanel::showSeriesList() {
  // Titles and visibility change with an import and in the chart editor.
  const QSignalBlocker block(ChartListBox1);
  for (int p = 0; p < kSeriesCount; ++p) {
    QListWidgetItem* item = ChartListBox1->item(p);
    const QString title = QString::fromStdString(chart_.store().style(p).title);
    if (item->text() != title) item->setText(title);
    // The legend follows the editor's colour and width; the item remembers what it shows.
    const SeriesDef def = chart_.store().seriesDef(p);
    const ChartColours& colours = ChartColoursFor(palette());
    // A key made of the line's colour, its width and the background, such as "#ff00002#ffffff" for
    // a red line of width 2 on white. The icon is drawn anew when the key differs, and the
    // background is part of it so that a change of theme counts.
    const QString look = QColor(def.r, def.g, def.b).name() + QString::number(def.lineWidth) +
                         colours.background.name();
    if (item->data(Qt::UserRole).toString() != look) {
      item->setIcon(LegendIcon(def, colours));
      item->setData(Qt::AccessibleDescriptionRole, LegendDescription(def));
      item->setData(Qt::UserRole, look);
    }
    const Qt::CheckState shown = chart_.view().visible(p) ? Qt::Checked : Qt::Unchecked;
    // Comes from the view, so a series hidden elsewhere loses its check mark here.
    if (item->checkState() != shown) item->setCheckState(shown);
  }
}

void ChartPanel::showTimeWindow() {
  // Checking a button from code does not send idClicked, so the window is not applied a second
  // time. The view's choice must be the id of an existing button.
  RadioGroup1Buttons->button(chart_.view().windowChoice())->setChecked(true);
  // Both boxes are blocked so that showing the view's values does not write them back to it.
  const QSignalBlocker b6(SpinEdit6), b7(SpinEdit7);
  SpinEdit6->setValue(chart_.view().keepLeft());
  SpinEdit7->setValue(chart_.view().freeRight());
}

void ChartPanel::showReadout(const CursorReadout& r) {
  Label20->setText(Caption(r.position));
  // Holds pointers into the read-out for the length of this call and pairs each label with its
  // field. A field without a value leaves the label's former text in place.
  const std::array<std::pair<QLabel*, const std::optional<std::string>*>, 5> fields = {
      {{Label21, &r.vcnl},
       {Label22, &r.accX},
       {Label23, &r.accY},
       {Label24, &r.accZ},
       {Label25, &r.time}}};
  for (const auto& [label, text] : fields)
    if (*text) label->setText(QString::fromStdString(**text));
  // The time of day above; the sample's whole date and time on demand.
  Label25->setToolTip(Caption(SampleTimeText(chart_.store(), CursorSample(chart_))));
}

// Takes the view's playing state as the truth and makes the timer and the button follow it.
// Callers change the view first; starting a running timer would restart its period, so refresh
// calls this just when the two disagree.
void ChartPanel::showPlayback() {
  if (chart_.view().playing())
    Timer3.start();
  else
    Timer3.stop();
  Button45->setText(QString::fromLatin1(PlaybackCaption(chart_)));
}

void ChartPanel::showError(const std::string& text) {
  // A panel made without a reporter drops the message.
  if (report_) report_(QString::fromStdString(text));
}

void ChartPanel::setFullScreen(bool on) {
  // The window itself holds the full-screen chart: a child of the central splitter would be taken
  // in as one more pane of it.
  QWidget* area = clientArea();
  if (on) {
    // Moving to a new parent takes the chart out of the row and hides it, hence the show below.
    // The area's geometry fits as it is when the area is a direct child of the window, since both
    // then use the window's coordinates.
    Chart1->setParent(window());
    Chart1->setGeometry(area->geometry());
    Chart1->show();
    // Puts the chart above the window's other children, which stay where they are underneath.
    Chart1->raise();
    // The chart is no longer in a layout, so it follows the area's size and place through the
    // event filter.
    area->installEventFilter(this);
  } else {
    area->removeEventFilter(this);
    // Inserting it takes the chart back from the window. Index 0 and stretch 1 restore its place
    // before the stacked view and the list, and it has to be shown again after the change of
    // parent.
    chartRow_->insertWidget(0, Chart1, 1);
    Chart1->show();
  }
}

bool ChartPanel::eventFilter(QObject* watched, QEvent* event) {
  // The event is just observed: the base class's answer is returned, so the area still handles its
  // own resize.
  if (watched == clientArea() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    Chart1->setGeometry(clientArea()->geometry());
  return QWidget::eventFilter(watched, event);
}

void ChartPanel::changeEvent(QEvent* event) {
  // The legend pictures depend on the theme's background, and refresh would not notice, as a
  // palette change touches neither the edit revision nor the visibility.
  if (event->type() == QEvent::PaletteChange) showSeriesList();
  QWidget::changeEvent(event);
}

// The central widget when the panel sits in a main window that has one, else the window itself. It
// is looked up at each call, so it stays right if the panel moves to another window.
QWidget* ChartPanel::clientArea() const {
  auto* main = qobject_cast<QMainWindow*>(window());
  return main && main->centralWidget() ? main->centralWidget() : window();
}

}  // namespace kalven6
