#include "shell/qt/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <stdexcept>

#include "calibration/qt/calibration_form.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/replay_loader.h"
#include "connection/qt/connection_panel.h"
#include "connection/qt/throughput_panel.h"
#include "device/qt/device_panel.h"
#include "shell/qt/named_control.h"

namespace kalven6 {

namespace {

// Display refresh: labels and logs follow the core at about 30 frames per second, however fast
// packets arrive.
constexpr int kDisplayIntervalMs = 33;

}  // namespace

TForm1::TForm1(const LaunchOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("KALVEN6 v.2019.01.10 (16Hz)"));
  PortSettings settings;
  settings.name = QString::fromStdString(options_.port);
  ComPort1_.setSettings(settings);
  ComPort1_.setOnBytesWaiting([this](size_t count) { station_.OnRxChar(count); });
  station_.setClock(&labelClock_);
  if (!options_.record.empty()) {
    if (!recorder_.Open(options_.record)) throw std::runtime_error(recorder_.error());
    ComPort1_.setReadTap([this](std::span<const uint8_t> bytes) { recorder_.Append(bytes); });
  }

  // As large as the screen allows, up to a size where every control shows without scrolling.
  const QSize wanted(1680, 1020);
  const QScreen* screen = QGuiApplication::primaryScreen();
  resize(screen ? wanted.boundedTo(screen->availableSize()) : QSize(1280, 800));
  buildMenus();
  buildLayout();
  chartPanel_ = new ChartPanel(*this, chartColumn_->parentWidget());
  chartColumn_->addWidget(chartPanel_, 1);
  FormCreate();
  if (!options_.replay.empty()) {
    QTimer::singleShot(0, chartPanel_, [this] {
      ReplayLoader& replay = chartPanel_->replay();
      if (!replay.start(QString::fromStdString(options_.replay)))
        statusBar()->showMessage(replay.error());
    });
  }
  Form2_ = std::make_unique<TForm2>(chartPanel_->chart(),
                                    QString::fromStdString(options_.calibrationPort), ".", this);

  connect(&displayTimer_, &QTimer::timeout, this, &TForm1::RefreshView);
  displayTimer_.start(kDisplayIntervalMs);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  station_.Start(QDateTime::currentMSecsSinceEpoch());
  Label21->setText(QStringLiteral("VCNL=00000"));
  Label22->setText(QStringLiteral("ACC X=00000"));
  Label23->setText(QStringLiteral("ACC Y=00000"));
  Label24->setText(QStringLiteral("ACC Z=00000"));
  Label25->setText(QStringLiteral("00:00:00.000"));
}

void TForm1::buildMenus() {
  N4 = menuBar()->addMenu(QStringLiteral("Настройка"));
  N6 = N4->addAction(QStringLiteral("Калибровка линеаризации"));
  connect(N6, &QAction::triggered, this, [this] {
    Form2_->show();
    Form2_->raise();
  });
  N1 = menuBar()->addMenu(QStringLiteral("Графики"));
  PrintCharts1 = N1->addAction(QStringLiteral("Печать"));
  EditCharts1 = N1->addAction(QStringLiteral("Редактировать"));
  Export1 = N1->addAction(QStringLiteral("Экспорт"));
  Import1 = N1->addAction(QStringLiteral("Импорт"));
  for (QAction* a : {PrintCharts1, EditCharts1, Export1, Import1}) a->setEnabled(false);
}

void TForm1::buildLayout() {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  setCentralWidget(splitter);

  auto* chartSide = new QWidget(splitter);
  chartColumn_ = new QVBoxLayout(chartSide);
  auto* readout = new QHBoxLayout;
  Label21 = new QLabel(chartSide);
  Label22 = new QLabel(chartSide);
  Label23 = new QLabel(chartSide);
  Label24 = new QLabel(chartSide);
  Label25 = new QLabel(chartSide);
  for (QLabel* l : {Label21, Label22, Label23, Label24, Label25}) readout->addWidget(l);
  readout->addStretch();
  chartColumn_->addLayout(readout);

  // Controls above, logs below; the controls scroll so the window fits a laptop screen.
  auto* rightSide = new QSplitter(Qt::Vertical, splitter);
  auto* controlScroll = new QScrollArea(rightSide);
  controlScroll->setWidgetResizable(true);
  controlScroll->setFrameShape(QFrame::NoFrame);
  auto* controlSide = new QWidget(controlScroll);
  controlScroll->setWidget(controlSide);
  controlColumn_ = new QVBoxLayout(controlSide);

  connectionPanel_ = new ConnectionPanel(station_, ComPort1_, options_, controlSide);
  controlColumn_->addWidget(connectionPanel_);
  Button1 = connectionPanel_->Button1;
  Button10 = connectionPanel_->Button10;
  ComLed1 = connectionPanel_->ComLed1;
  controlColumn_->addWidget(new ThroughputPanel(station_, controlSide));
  controlColumn_->addWidget(new DevicePanel(station_, controlSide));

  // The movement test's threshold, read by the pipeline for every sample.
  auto* thresholdRow = new QHBoxLayout;
  const QString thresholdHint = QStringLiteral("Порог чувствительности к движениям");
  SpinEdit2 = NewUnlimitedSpinEdit("SpinEdit2", thresholdHint,
                                   station_.signalSettings().MotionThreshold, controlSide);
  connect(SpinEdit2, &QSpinBox::valueChanged, this,
          [this](int v) { station_.signalSettings().MotionThreshold = v; });
  thresholdRow->addWidget(new QLabel(thresholdHint, controlSide));
  thresholdRow->addWidget(SpinEdit2);
  thresholdRow->addStretch();
  controlColumn_->addLayout(thresholdRow);

  auto* countAndArrow = new QHBoxLayout;
  Label27 = new QLabel(QStringLiteral("GLOBAL_DATA_LEN"), controlSide);
  countAndArrow->addWidget(Label27, 0, Qt::AlignTop);
  GLSceneViewer1 = new OrientationView(controlSide);
  countAndArrow->addWidget(GLSceneViewer1);
  countAndArrow->addStretch();
  controlColumn_->addLayout(countAndArrow);
  controlColumn_->addStretch();
  station_.setOrientationSink(GLSceneViewer1);

  auto* logs = new QSplitter(Qt::Vertical, rightSide);
  auto addLog = [&](const QString& caption, const LogStore& store) {
    auto* box = new QWidget(logs);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty()) v->addWidget(new QLabel(caption, box));
    auto* view = new LogView(store, box);
    v->addWidget(view);
    return view;
  };
  ListBox1 = addLog(QStringLiteral("IN:"), station_.logs().in);
  ListBox3 = addLog(QString(), station_.logs().status);
  ListBox4 = addLog(QStringLiteral("OUT:"), station_.logs().out);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox3->setObjectName(QStringLiteral("ListBox3"));
  ListBox4->setObjectName(QStringLiteral("ListBox4"));
  // The controls take what they need when the window is tall enough; the logs the rest.
  rightSide->setStretchFactor(0, 0);
  rightSide->setStretchFactor(1, 1);
  rightSide->setSizes({controlSide->sizeHint().height(), height() / 4});

  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({width() * 64 / 100, width() * 36 / 100});
}

void TForm1::RefreshView() {
  const StationState& s = station_.state();
  if (s.GlobalDataLen != 0 || Label27->text() != QStringLiteral("GLOBAL_DATA_LEN"))
    Label27->setText(QString::number(s.GlobalDataLen));
  ListBox1->refresh();
  ListBox3->refresh();
  ListBox4->refresh();
  connectionPanel_->refresh();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    closing_ = true;
    if (station_.ResetModuleOnClose()) ComPort1_.drain(1000);
    QThread::msleep(ulong(closePauseMs_));
  }
  Form2_->close();
  event->accept();
}

}  // namespace kalven6
