#include "shell/qt/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/qt/caption.h"
#include "base/qt/named_control.h"
#include "base/qt/steady_label.h"
#include "base/station_name.h"
#include "base/time_zone.h"
#include "calibration/qt/calibration_form.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/marks_window.h"
#include "chart/qt/refilter_panel.h"
#include "chartfile/qt/chart_file_menu.h"
#include "connection/qt/connection_panel.h"
#include "connection/qt/stream_alarm.h"
#include "connection/qt/throughput_panel.h"
#include "device/qt/device_panel.h"
#include "link/qt/log_view.h"
#include "orientation/qt/orientation_view.h"
#include "shell/capture_folder.h"
#include "shell/qt/keys_dialog.h"
#include "shell/qt/replay_loader.h"
#include "shell/qt/theme.h"
#include "shell/recording_text.h"
#include "shell/unfinished_run.h"
#include "simulator/qt/simulator_button.h"

namespace kalven6 {

namespace {

// Text refresh: labels, logs and the status bar follow the core ten times a second, however fast
// packets arrive. Text is read, not watched: faster changes cannot be read, and each one repaints
// the frames and scroll bars around it (the chart moves at its own, faster pace).
constexpr int kDisplayIntervalMs = 100;
constexpr int kMessageMs = 10000;
// The closing reset is given this long to leave the port, looked at this often.
constexpr int kCloseDrainMs = 1000;
constexpr int kCloseDrainPollMs = 10;
const char* const kRecordStart = QT_TRANSLATE_NOOP("kalven6::TForm1", "Записать поток модуля...");
const char* const kRecordStop = QT_TRANSLATE_NOOP("kalven6::TForm1", "Остановить запись модуля");

DateTime LocalDateTime(const QDateTime& at) {
  const QDate d = at.date();
  const QTime t = at.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// A failure of the recording: in the status bar, and on stderr for a run nobody watches.
void PrintRecordingTrouble(const QString& text) {
  std::fprintf(stderr, "kalven6-station: %s\n", qPrintable(text));
}

}  // namespace

TForm1::TForm1(const LaunchOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(kStationName));
  PortSettings settings;
  settings.name = QString::fromStdString(options_.port);
  ComPort1_.setSettings(settings);
  ComPort1_.setOnBytesWaiting([this](size_t count) { station_.OnRxChar(count); });
  ComPort1_.setReadTap([this](std::span<const uint8_t> bytes) { station_.RecordBytes(bytes); });
  station_.setClock(&clock_);
  // The core's status lines in the window's language.
  station_.logs().shown = [](const CaptionMessage& line) { return Caption(line).toStdString(); };
  station_.chart().store().setLiveZone(StationZone());
  station_.supervision().setAddresses(options_.addresses);

  // As large as the screen allows, up to a size where every control shows without scrolling.
  const QSize wanted(1680, 1020);
  const QScreen* screen = QGuiApplication::primaryScreen();
  resize(screen ? wanted.boundedTo(screen->availableSize()) : QSize(1280, 800));
  buildMenus();
  buildLayout();
  buildRecording();
  buildChartFiles();
  buildHelp();
  assignShortcuts();
  Form2_ = new TForm2(station_.calibration(), ComPort2_,
                      QString::fromStdString(options_.calibrationPort), clock_, machines_, this);
  connect(&machines_, &DueTimer::ran, throughputPanel_, &ThroughputPanel::refresh);
  station_.StartMachines();
  machines_.reschedule();

  replay_ = new ReplayLoader(station_, this);
  connect(replay_, &ReplayLoader::started, this, &TForm1::RefreshView);
  connect(replay_, &ReplayLoader::started, this, &TForm1::showFileInTitle);
  connect(replay_, &ReplayLoader::finished, this, [this](const QString& error) {
    chartPanel_->showTimeWindow();
    if (!error.isEmpty()) report(error);
    if (restoring_) {
      restoring_ = false;
      const QString text =
          tr("Восстановлено из %1, отсчётов: %2")
              .arg(QString::fromStdString(JoinedPaths(unfinishedRun_->captures, ", ")))
              .arg(station_.sampleCount().GlobalDataLen);
      std::fprintf(stderr, "kalven6-station: %s\n", qPrintable(text));
      station_.logs().LogEvent(text.toStdString());
      // The night is in the chart: the run is done with (the captures stay).
      if (error.isEmpty()) {
        report(text);
        ForgetRun(unfinishedRun_->marker);
      }
    }
    RefreshView();
  });
  offerRestore();
  // The replay first: a recording asked for into the capture being replayed is then refused
  // instead of emptying it.
  QStringList replayed;
  for (const std::string& path : options_.replay) replayed.push_back(QString::fromStdString(path));
  if (!replayed.isEmpty() && !replay_->start(replayed, options_.replayStart))
    startError_ = replay_->error();
  if (!options_.open.empty() && !chartFiles_->importChart(QString::fromStdString(options_.open)))
    startError_ = chartFiles_->lastMessage();
  // Like the save dialog, the command line replaces an existing capture only when asked to.
  if (!options_.record.empty()) {
    const CaptureRecorder::Existing existing =
        options_.overwrite ? CaptureRecorder::Existing::Replace : CaptureRecorder::Existing::Keep;
    if (const std::optional<CaptionMessage> failed =
            startRecordingInto(options_.record, QDateTime::currentDateTime(), existing))
      startError_ = Caption(*failed);
  }

  connect(&displayTimer_, &QTimer::timeout, this, &TForm1::RefreshView);
  displayTimer_.start(kDisplayIntervalMs);
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, &TForm1::runClosingStep);
}

void TForm1::setTimeScale(int scale) {
  clock_.setScale(scale);
  machines_.reschedule();
}

TForm1::~TForm1() {
  // The panels and views work on parts of the station, a member that goes before the window's
  // children would: they go first.
  displayTimer_.stop();
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TForm1::buildMenus() {
  N4 = menuBar()->addMenu(tr("Настройка"));
  N6 = N4->addAction(tr("Калибровка линеаризации"));
  N6->setObjectName(QStringLiteral("N6"));
  connect(N6, &QAction::triggered, this, [this] {
    Form2_->show();
    Form2_->raise();
  });
  DarkTheme1 = N4->addAction(tr("Тёмная тема"));
  DarkTheme1->setObjectName(QStringLiteral("DarkTheme1"));
  DarkTheme1->setCheckable(true);
  DarkTheme1->setChecked(CurrentTheme() == Theme::Dark);
  connect(DarkTheme1, &QAction::toggled, this,
          [](bool dark) { ApplyTheme(dark ? Theme::Dark : Theme::Light); });
  N1 = menuBar()->addMenu(tr("Графики"));
  PrintCharts1 = N1->addAction(tr("Печать"));
  EditCharts1 = N1->addAction(tr("Редактировать"));
  Export1 = N1->addAction(tr("Экспорт"));
  Import1 = N1->addAction(tr("Импорт"));
  PrintCharts1->setObjectName(QStringLiteral("PrintCharts1"));
  EditCharts1->setObjectName(QStringLiteral("EditCharts1"));
  Export1->setObjectName(QStringLiteral("Export1"));
  Import1->setObjectName(QStringLiteral("Import1"));
  ReplayCapture1 = N1->addAction(tr("Открыть запись модуля..."));
  ReplayCapture1->setObjectName(QStringLiteral("ReplayCapture1"));
  connect(ReplayCapture1, &QAction::triggered, this, &TForm1::openReplayDialog);
  Marks1 = N1->addAction(tr("Метки…"));
  Marks1->setObjectName(QStringLiteral("Marks1"));
  Marks1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  marksWindow_ = new MarksWindow(station_.chart(), this);
  connect(Marks1, &QAction::triggered, this, [this] {
    marksWindow_->show();
    marksWindow_->raise();
    marksWindow_->activateWindow();
  });
}

void TForm1::buildLayout() {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  setCentralWidget(splitter);

  auto* chartSide = new QWidget(splitter);
  chartColumn_ = new QVBoxLayout(chartSide);
  chartPanel_ = new ChartPanel(
      station_.chart(), station_.logs(), N4, [this](const QString& text) { report(text); },
      chartSide);
  chartColumn_->addWidget(chartPanel_, 1);
  streamAlarm_ = new StreamAlarm(station_.throughput(), chartSide);
  chartColumn_->insertWidget(0, streamAlarm_);
  if (options_.stacked) chartPanel_->StackedView->setChecked(true);
  Edit1 = menuBar()->addMenu(tr("Правка"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->addActions({chartPanel_->Undo1, chartPanel_->Redo1});
  buildChartCommands(chartSide);

  // Controls above, logs below; the controls scroll so the window fits a laptop screen.
  auto* rightSide = new QSplitter(Qt::Vertical, splitter);
  auto* controlScroll = new QScrollArea(rightSide);
  controlScroll->setWidgetResizable(true);
  controlScroll->setFrameShape(QFrame::NoFrame);
  controlScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* controlSide = new QWidget(controlScroll);
  controlScroll->setWidget(controlSide);
  auto* controlColumn = new QVBoxLayout(controlSide);

  connectionPanel_ = new ConnectionPanel(
      station_.link(), station_.linkStatus(), ComPort1_, station_.supervision(), machines_,
      options_.connect, [this](const QString& text) { report(text); }, controlSide);
  controlColumn->addWidget(connectionPanel_);
  throughputPanel_ = new ThroughputPanel(station_.throughput(), controlSide);
  controlColumn->addWidget(throughputPanel_);
  controlColumn->addWidget(new DevicePanel(station_.link(), controlSide));

  // The movement test's threshold, read by the pipeline for every sample.
  auto* thresholdRow = new QHBoxLayout;
  const QString thresholdHint = tr("Порог чувствительности к движениям");
  SpinEdit2 = NewUnlimitedSpinEdit("SpinEdit2", thresholdHint,
                                   station_.signalSettings().MotionThreshold, controlSide);
  connect(SpinEdit2, &QSpinBox::valueChanged, this,
          [this](int v) { station_.signalSettings().MotionThreshold = v; });
  thresholdRow->addWidget(new QLabel(thresholdHint, controlSide));
  thresholdRow->addWidget(SpinEdit2);
  thresholdRow->addStretch();
  controlColumn->addLayout(thresholdRow);

  auto* countAndArrow = new QHBoxLayout;
  Label1 = NewNamed<QLabel>("Label1", QStringLiteral("Label1"), controlSide);
  countAndArrow->addWidget(Label1, 0, Qt::AlignTop);
  Label27 = NewNamed<QLabel>("Label27", QStringLiteral("GLOBAL_DATA_LEN"), controlSide);
  countAndArrow->addWidget(Label27, 0, Qt::AlignTop);
  GLSceneViewer1 = new OrientationView(controlSide);
  countAndArrow->addWidget(GLSceneViewer1);
  countAndArrow->addStretch();
  controlColumn->addLayout(countAndArrow);
  controlColumn->addStretch();
  station_.setOrientationSink(GLSceneViewer1);
  // Never narrower than its widest control: the column scrolls up and down, never sideways.
  controlScroll->setMinimumWidth(controlSide->minimumSizeHint().width() +
                                 controlScroll->verticalScrollBar()->sizeHint().width());

  auto* logs = new QSplitter(Qt::Vertical, rightSide);
  auto addLog = [&](const char* name, const QString& caption, const QString& spoken,
                    const LogStore& store) {
    auto* box = new QWidget(logs);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty()) v->addWidget(new QLabel(caption, box));
    auto* view = NewNamed<LogView>(name, store, box);
    view->setAccessibleName(spoken);
    v->addWidget(view);
    return view;
  };
  ListBox1 =
      addLog("ListBox1", QStringLiteral("IN:"), tr("IN: принятые пакеты"), station_.logs().in);
  ListBox3 = addLog("ListBox3", QString(), tr("Журнал состояния"), station_.logs().status);
  ListBox4 = addLog("ListBox4", QStringLiteral("OUT:"), tr("OUT: отправленные пакеты"),
                    station_.logs().out);
  // The controls take what they need when the window is tall enough; the logs the rest.
  rightSide->setStretchFactor(0, 0);
  rightSide->setStretchFactor(1, 1);
  rightSide->setSizes({controlSide->sizeHint().height(), height() / 4});

  // The chart takes what the controls leave: two thirds of a laptop screen, more of a larger one.
  splitter->setChildrenCollapsible(false);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  const int controlsWidth = std::max(controlScroll->minimumWidth(), width() * 28 / 100);
  splitter->setSizes({width() - controlsWidth, controlsWidth});
}

void TForm1::buildChartCommands(QWidget* chartSide) {
  // The re-filter rows below the chart, with "Симуляция". While a long re-filter runs in slices,
  // incoming samples wait (live and replayed) and the chart's other writers are disabled, so the
  // result is that of one uninterrupted run.
  refilterPanel_ = new RefilterPanel(
      station_.chart(), station_.pipeline().filters(),
      [this](const QString& text) { report(text); },
      [this](bool held) { held ? station_.HoldSamples() : station_.ReleaseSamples(); }, chartSide);
  auto* simulator = new SimulatorButton(station_.chart(), refilterPanel_);
  refilterPanel_->addCommand(simulator);
  for (QWidget* writer : std::initializer_list<QWidget*>{
           simulator, chartPanel_->Button7, chartPanel_->Button8, chartPanel_->Button25,
           chartPanel_->Button27, chartPanel_->SpinEdit8, chartPanel_->SpinEdit12})
    connect(refilterPanel_, &RefilterPanel::busyChanged, writer, &QWidget::setDisabled);
  chartColumn_->addWidget(refilterPanel_);
}

void TForm1::buildRecording() {
  RecordCapture1 = N1->addAction(tr(kRecordStart));
  RecordCapture1->setObjectName(QStringLiteral("RecordCapture1"));
  connect(RecordCapture1, &QAction::triggered, this, [this] {
    if (station_.recording()) {
      StopRecording();
    } else {
      openRecordDialog();
    }
  });
  RecordingLabel = NewNamed<QLabel>("RecordingLabel", statusBar());
  statusBar()->addPermanentWidget(RecordingLabel);

  if (options_.recordDir.empty()) return;
  const std::filesystem::path dir(options_.recordDir);
  std::error_code ec;
  if (options_.makeRecordDir) {
    // The default folder: made when missing; when it cannot be, the station runs unrecorded.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      const QString text = tr("Запись выключена: %1: %2")
                               .arg(QString::fromStdString(options_.recordDir),
                                    QString::fromStdString(ec.message()));
      station_.logs().LogEvent(text.toStdString());
      PrintRecordingTrouble(text);
      report(text);
      nights_.DropCaptureFolder();
      return;
    }
  } else if (!std::filesystem::is_directory(dir, ec)) {
    startError_ = QString::fromStdString(options_.recordDir) + tr(": нет такой папки");
  }
  connect(&ComPort1_, &QtSerialPort::openChanged, this, &TForm1::followPortForRecordDir);
}

CaptureHeader TForm1::captureHeader(const QDateTime& now) const {
  return {{now.toMSecsSinceEpoch(), now.offsetFromUtc()},
          kStationName,
          ComPort1_.settings().name.toStdString(),
          StationZone()};
}

void TForm1::buildChartFiles() {
  chartFiles_ = new ChartFileMenu(
      station_.chart(), station_.logs(), N1,
      {PrintCharts1, EditCharts1, Export1, Import1, chartPanel_->StackedView},
      [this](const QString& text) { report(text); },
      [this] {
        if (station_.replaying()) return tr("Воспроизводится запись модуля; дождитесь её конца");
        if (refilterPanel_->busy()) return tr("Идёт перефильтрация; дождитесь её конца");
        return QString();
      },
      this);
  connect(chartFiles_, &ChartFileMenu::imported, this, &TForm1::showImport);
  connect(chartFiles_, &ChartFileMenu::fileChanged, this, &TForm1::showFileInTitle);
  connect(chartFiles_, &ChartFileMenu::chartChanged, chartPanel_, &ChartPanel::refresh);
}

void TForm1::buildHelp() {
  Help1 = menuBar()->addMenu(tr("Справка"));
  Help1->setObjectName(QStringLiteral("Help1"));
  KeysHelp1 = Help1->addAction(tr("Клавиши и сочетания"));
  KeysHelp1->setObjectName(QStringLiteral("KeysHelp1"));
  connect(KeysHelp1, &QAction::triggered, this, [this] {
    auto* dialog = new KeysDialog(*menuBar(), *chartPanel_->Chart1, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
  });
}

void TForm1::assignShortcuts() {
  // The platform's standard keys where there are some; the captions stay as they are.
  const std::pair<const char*, QKeySequence> shortcuts[] = {
      {"N6", QKeySequence(Qt::CTRL | Qt::Key_K)},
      {"DarkTheme1", QKeySequence(Qt::CTRL | Qt::Key_T)},
      {"N5", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
      {"PrintCharts1", QKeySequence(QKeySequence::Print)},
      {"EditCharts1", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"Export1", QKeySequence(QKeySequence::Save)},
      {"ExportCsv1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
      {"ExportBdf1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)},
      {"NightReport1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
      {"Import1", QKeySequence(QKeySequence::Open)},
      {"ReplayCapture1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
      {"RecordCapture1", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"KeysHelp1", QKeySequence(QKeySequence::HelpContents)},
  };
  for (const auto& [name, key] : shortcuts)
    if (auto* action = findChild<QAction*>(QString::fromLatin1(name))) action->setShortcut(key);
}

// The window's part of an import: supervision off (the chart is for viewing now), the series
// count, and the time window the import chose.
void TForm1::showImport(int seriesCount) {
  station_.supervision().SetAutoConnect(false);
  Label1->setText(QString::number(seriesCount));
  chartPanel_->showTimeWindow();
  RefreshView();
}

void TForm1::showFileInTitle(const QString& path) {
  setWindowTitle(
      QStringLiteral("%1 — %2").arg(QFileInfo(path).fileName(), QString::fromLatin1(kStationName)));
}

void TForm1::followPortForRecordDir(bool open) {
  if (!open) {
    StopRecording();
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  if (const std::optional<CaptionMessage> failed =
          nights_.RecordOpening(LocalDateTime(now), captureHeader(now), clock_.monotonicMs()))
    report(Caption(*failed));
  printTroubles();
  RefreshView();
}

bool TForm1::StartRecording(const QString& path) {
  const std::optional<CaptionMessage> failed = startRecordingInto(
      path.toStdString(), QDateTime::currentDateTime(), CaptureRecorder::Existing::Replace);
  if (failed) report(Caption(*failed));
  RefreshView();
  return !failed;
}

std::optional<CaptionMessage> TForm1::startRecordingInto(const std::string& path,
                                                         const QDateTime& now,
                                                         CaptureRecorder::Existing existing) {
  std::optional<CaptionMessage> failed =
      nights_.Record(path, captureHeader(now), existing, clock_.monotonicMs());
  printTroubles();
  return failed;
}

void TForm1::printTroubles() {
  for (const CaptionMessage& trouble : nights_.TakeTroubles())
    PrintRecordingTrouble(Caption(trouble));
}

void TForm1::offerRestore() {
  if (options_.runFolder.empty()) return;
  // The newest run with captures of this station is offered; what a marker names besides is
  // refused in words.
  for (UnfinishedRun& run : UnfinishedRuns(options_.runFolder)) {
    for (const CaptionMessage& refused : run.refused)
      station_.logs().LogEvent(tr("Не восстановлено из %1: %2")
                                   .arg(QString::fromStdString(run.marker), Caption(refused))
                                   .toStdString());
    if (!run.captures.empty()) unfinishedRun_ = std::move(run);
  }
  if (!unfinishedRun_) {
    if (options_.restore)
      startError_ = tr(
          "--restore: ни один запуск не завершился без закрывающих шагов; восстанавливать нечего");
    return;
  }
  station_.logs().LogEvent(
      tr("Последний сеанс завершился без закрывающих шагов; его записи: %1")
          .arg(QString::fromStdString(JoinedPaths(unfinishedRun_->captures, ", ")))
          .toStdString());
  restoreButton_ = NewNamed<QPushButton>("RestoreRun", statusBar());
  restoreButton_->setText(tr("Восстановить последнюю ночь (прервана без завершения)"));
  restoreButton_->setToolTip(QString::fromStdString(JoinedPaths(unfinishedRun_->captures, "\n")));
  statusBar()->addPermanentWidget(restoreButton_);
  connect(restoreButton_, &QPushButton::clicked, this, &TForm1::restoreRun);
  if (options_.restore && !restoreRun()) startError_ = replay_->error();
}

bool TForm1::restoreRun() {
  if (!unfinishedRun_ || restoring_ || !chartFiles_->mayReplaceChart()) return false;
  // The run's captures as one night, in the order they were recorded, in the chart's place.
  QStringList captures;
  for (const std::string& capture : unfinishedRun_->captures)
    captures << QString::fromStdString(capture);
  if (!replay_->start(captures, std::nullopt, true)) {
    report(replay_->error());
    return false;
  }
  restoring_ = true;
  // As with an opened capture: live data does not join the night.
  station_.supervision().SetAutoConnect(false);
  restoreButton_->hide();
  RefreshView();
  return true;
}

void TForm1::StopRecording() {
  station_.StopRecording();
  RefreshView();
}

void TForm1::openRecordDialog() {
  const std::string& captures = nights_.settings().captureFolder;
  const QString folder = captures.empty() ? QDir::currentPath() : QString::fromStdString(captures);
  auto* dialog = new QFileDialog(this, tr(kRecordStart), folder);
  dialog->setObjectName(QStringLiteral("RecordDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // The dialog asks before an existing file is replaced.
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->selectFile(
      QString::fromStdString(DatedCaptureName(LocalDateTime(QDateTime::currentDateTime()))));
  connect(dialog, &QFileDialog::fileSelected, this, &TForm1::StartRecording);
  dialog->open();
}

void TForm1::openReplayDialog() {
  const QStringList paths = QFileDialog::getOpenFileNames(this, ReplayCapture1->text());
  if (!paths.isEmpty()) openReplay(paths);
}

bool TForm1::openReplay(const QStringList& paths) {
  if (!chartFiles_->mayReplaceChart()) return false;
  if (!replay_->start(paths, std::nullopt, true)) {
    report(replay_->error());
    return false;
  }
  station_.supervision().SetAutoConnect(false);
  RefreshView();
  return true;
}

void TForm1::report(const QString& text) {
  statusBar()->showMessage(text, kMessageMs);
}

void TForm1::RefreshView() {
  const int32_t samples = station_.sampleCount().GlobalDataLen;
  if (samples != 0 || Label27->text() != QStringLiteral("GLOBAL_DATA_LEN"))
    SetSteadyText(Label27, QString::number(samples));
  ListBox1->refresh();
  ListBox3->refresh();
  ListBox4->refresh();
  connectionPanel_->refresh();
  throughputPanel_->refresh();
  streamAlarm_->refresh(ComPort1_.isOpen());
  if (const std::optional<CaptionMessage> failure = station_.TakeRecordingFailure()) {
    PrintRecordingTrouble(Caption(*failure));
    report(Caption(*failure));
  }
  nights_.PruneWhenGrown();
  const CaptureRecorder& recorder = station_.recorder();
  RecordCapture1->setText(tr(recorder.isOpen() ? kRecordStop : kRecordStart));
  SetSteadyText(
      RecordingLabel,
      Caption(recorder.isOpen()
                  ? RecordingStatusText(recorder.path(), recorder.bytesWritten(),
                                        clock_.monotonicMs() - station_.recordingStartMs())
                  : IdleRecordingText(ComPort1_.isOpen() ? "" : nights_.settings().captureFolder)));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing runs in timed steps: the module reset (when the port is open) and the wait for it to
  // leave the port, then a pause, and only then the window closes; the window thread is never
  // put to sleep meanwhile.
  if (closeDue_) {
    Form2_->close();
    // The recording holds every byte read: it is closed whole before the port.
    station_.StopRecording();
    ComPort1_.close();
    // The run ended well: nothing to restore at the next start.
    nights_.Finish();
    event->accept();
    return;
  }
  if (!closing_) {
    closing_ = true;
    station_.ResetModuleOnClose();
    closeStep_ = CloseStep::Drain;  // nothing to wait for when no reset was written
    closeDrain_.start();
    runClosingStep();
  }
  event->ignore();
}

void TForm1::runClosingStep() {
  if (closeStep_ == CloseStep::Drain) {
    if (ComPort1_.bytesToWrite() > 0 && closeDrain_.elapsed() < kCloseDrainMs) {
      closeTimer_.start(kCloseDrainPollMs);
      return;
    }
    closeStep_ = CloseStep::Pause;
    closeTimer_.start(closePauseMs_);
    return;
  }
  closeDue_ = true;
  close();
}

}  // namespace kalven6
