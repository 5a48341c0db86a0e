// The chart file commands of the real main window, offscreen: "Экспорт" and "Импорт" by the menu
// (the file dialogs answered by a stand-in, the commands behind them the real ones), a damaged
// file refused with the window unchanged, files dropped onto the window, the CSV and BDF+
// exports, the night report, the editor and the print preview.
#include <edflib.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_editor.h"
#include "chart/qt/chart_print.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_import.h"
#include "chartfile/qt/chart_file_menu.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "signal/sample_frame.h"
#include "signal/signal_test_support.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

namespace fs = std::filesystem;
using testing::Named;
using Ask = ChartFileMenu::Ask;

double Known(int position, int k) {
  return position * 1000.0 + k;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Live frames reaching the chart while a command works: each turn of the event loop hands the
// sample pipeline one, as the module port does (every third after lost frames). Only the
// command's own progress turns the loop, so they come in the middle of its work.
class LiveFrames {
 public:
  explicit LiveFrames(SamplePipeline& pipeline) : sequence_(uint8_t(pipeline.lastFrameSeq())) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, &pipeline] {
      SampleFrame frame;
      sequence_ = uint8_t(sequence_ + (fed_ % 3 == 2 ? 2 : 1));
      frame.FrameSeq = sequence_;
      pipeline.ProcessSampleFrame(testing::FrameParameters(EncodeSampleFrame(frame)),
                                  7'200'000 + fed_ * 125);
      ++fed_;
      if (onFrame) onFrame(fed_);
    });
    timer_.start();
  }
  // Stops them; the frames handed over.
  int Stop() {
    timer_.stop();
    return fed_;
  }
  std::function<void(int fed)> onFrame;

 private:
  QTimer timer_;
  uint8_t sequence_;
  int fed_ = 0;
};

class ChartFilesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    options.port = pty.slavePath();
    dir = fs::temp_directory_path() /
          ("kalven6_chart_files_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    form = std::make_unique<TForm1>(options);
    form->setClosePauseMs(0);
    form->chartFiles()->setPathAsker([this](Ask ask) {
      asks.push_back(ask);
      return answer;
    });
    form->chartFiles()->setHeldChartAsker([this](bool unsaved) {
      heldAsks.push_back(unsaved);
      return heldAnswer;
    });
  }
  void TearDown() override {
    form.reset();
    fs::remove_all(dir);
  }

  Chart& chart() { return form->station().chart(); }
  int32_t& length() { return form->station().sampleCount().GlobalDataLen; }
  // n known samples, appended and counted as the live road does.
  void Fill(int n) {
    for (int k = 0; k < n; ++k) {
      SampleValues v;
      for (int p = 0; p < kSeriesCount; ++p) v[p] = Known(p, k);
      chart().store().AppendSample(v, 3600000 + k * 62);
      ++length();
    }
  }
  void Trigger(const char* action, const fs::path& path) {
    answer = QString::fromStdString(path.string());
    Named<QAction>(*form, action)->trigger();
    form->RefreshView();
  }
  void SwitchSupervisionOn() {
    Named<QPushButton>(*form, "Button21")->click();
    ASSERT_TRUE(Named<QCheckBox>(*form, "CheckBox1")->isChecked());
  }
  QString StatusBarText() { return form->statusBar()->currentMessage(); }
  void Drop(const fs::path& path, bool expectAccepted) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_EQ(enter.isAccepted(), expectAccepted) << path;
    if (!expectAccepted) return;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    form->RefreshView();
  }
  void ExpectKnownPoints(int n) {
    for (int p = 0; p < kSeriesCount; ++p) {
      ASSERT_EQ(chart().store().series(p).count(), size_t(n)) << p;
      for (int k = 0; k < n; ++k) ASSERT_EQ(chart().store().series(p).y(k), Known(p, k)) << p;
    }
  }

  testing::PseudoTerminal pty;
  LaunchOptions options;
  fs::path dir;
  std::unique_ptr<TForm1> form;
  QString answer;
  std::vector<Ask> asks;
  ChartFileMenu::HeldChart heldAnswer = ChartFileMenu::HeldChart::Replace;
  std::vector<bool> heldAsks;  // `unsaved` of each question about a chart holding data
};

TEST_F(ChartFilesWindowTest, ExportThenImportRestoresTheChartAndRunsTheImportSteps) {
  EXPECT_EQ(Named<QLabel>(*form, "Label1")->text(), QStringLiteral("Label1"));
  Fill(100);
  chart().view().setVisible(3, false);
  chart().store().setStyle(PosSeries5, {"Pulse", 10, 20, 30, 2});
  Trigger("Export1", dir / "run1");
  EXPECT_TRUE(fs::exists(dir / "run1.tee"));
  EXPECT_TRUE(StatusBarText().startsWith(QStringLiteral("Сохранён ")))
      << StatusBarText().toStdString();

  // The station goes on: other points, other looks, supervision on.
  chart().store().ClearAllSeries();
  length() = 0;
  Fill(7);
  chart().view().setVisible(3, true);
  chart().store().setStyle(PosSeries5, DefaultSeriesStyle(PosSeries5));
  SwitchSupervisionOn();

  Trigger("Import1", dir / "run1");
  EXPECT_EQ(asks, (std::vector<Ask>{Ask::Export, Ask::Import}));
  EXPECT_EQ(heldAsks, std::vector<bool>{true});  // the 7 new points were not saved
  ExpectKnownPoints(100);
  EXPECT_EQ(chart().store().series(PosSeries16).labelText(1), "01:00:00.062");
  EXPECT_FALSE(chart().view().visible(3));
  EXPECT_EQ(chart().store().style(PosSeries5), (SeriesStyle{"Pulse", 10, 20, 30, 2}));
  ChartPanel& panel = *form->chartPanel();
  EXPECT_EQ(panel.ChartListBox1->item(PosSeries5)->text(), QStringLiteral("Pulse"));
  EXPECT_EQ(panel.ChartListBox1->item(3)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Named<QLabel>(*form, "Label1")->text(), QStringLiteral("16"));
  EXPECT_FALSE(Named<QCheckBox>(*form, "CheckBox1")->isChecked());
  EXPECT_EQ(panel.RadioGroup1Buttons->checkedId(), kTimeWindowAll);
  EXPECT_EQ(length(), 100);
  EXPECT_EQ(chart().view().bottom(), (AxisRange{0.0, 100.0}));
  EXPECT_EQ(form->station().logs().status.last(), StatusBarText().toStdString());

  // Live data continues right behind the loaded points.
  SampleFrame frame;
  frame.FrameSeq = 1;
  form->station().pipeline().ProcessSampleFrame(testing::FrameParameters(EncodeSampleFrame(frame)),
                                                0);
  EXPECT_EQ(length(), 102);
  EXPECT_EQ(chart().store().series(PosSeries16).count(), 102u);
  EXPECT_EQ(chart().store().series(PosSeries16).y(99), Known(PosSeries16, 99));
  // ... as a segment of its own, so the exports show where the recording changes.
  ASSERT_EQ(chart().store().segments().size(), 2u);
  EXPECT_EQ(chart().store().segments()[1].firstSample, 100);
}

// A capture opened over live data: the operator is asked first; kept, nothing changes; replaced,
// the capture takes the chart's place and automatic reconnection goes off.
TEST_F(ChartFilesWindowTest, AReplayOpenedOverLiveDataAsksReplacesAndSwitchesReconnectionOff) {
  std::string bytes;
  for (uint8_t seq = 1; seq <= 3; ++seq) {
    SampleFrame frame;
    frame.FrameSeq = seq;
    const std::vector<uint8_t> packet = testing::AttributeValuePacket(EncodeSampleFrame(frame));
    bytes.append(packet.begin(), packet.end());
  }
  const fs::path capture = dir / "capture.bin";
  std::ofstream(capture, std::ios::binary) << bytes;
  Fill(10);
  SwitchSupervisionOn();
  const QString path = QString::fromStdString(capture.string());

  heldAnswer = ChartFileMenu::HeldChart::Cancel;
  EXPECT_FALSE(form->openReplay(path));
  EXPECT_FALSE(form->replay().running());
  ExpectKnownPoints(10);
  EXPECT_TRUE(Named<QCheckBox>(*form, "CheckBox1")->isChecked());

  heldAnswer = ChartFileMenu::HeldChart::Replace;
  ASSERT_TRUE(form->openReplay(path));
  EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("capture.bin — ")))
      << form->windowTitle().toStdString();
  EXPECT_EQ(heldAsks, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Named<QCheckBox>(*form, "CheckBox1")->isChecked());
  ASSERT_TRUE(testing::SpinUntil([&] { return !form->replay().running(); }));
  EXPECT_EQ(chart().store().series(PosSeries16).count(), 6u);
  EXPECT_EQ(length(), 6);
  EXPECT_TRUE(chart().store().gaps().empty());  // its first frame is no gap
}

// A file named on the command line is opened as "Импорт" opens it, and the title names it; a
// file that cannot be read is the start's failure, in its own words.
TEST_F(ChartFilesWindowTest, AFileNamedAtStartIsOpenedAndTheTitleNamesIt) {
  const QString stationTitle = form->windowTitle();
  Fill(100);
  ASSERT_TRUE(form->chartFiles()->exportChart(QString::fromStdString((dir / "night").string())));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("night.tee — ") + stationTitle);

  LaunchOptions opening = options;
  opening.open = (dir / "night.tee").string();
  form = std::make_unique<TForm1>(opening);
  EXPECT_EQ(form->startError(), QString());
  ExpectKnownPoints(100);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("night.tee — ") + stationTitle);

  std::ofstream(dir / "broken.tee", std::ios::binary) << "not a chart";
  opening.open = (dir / "broken.tee").string();
  form = std::make_unique<TForm1>(opening);
  EXPECT_TRUE(form->startError().contains(QStringLiteral("broken.tee")))
      << form->startError().toStdString();
  EXPECT_EQ(form->windowTitle(), stationTitle);
  EXPECT_EQ(chart().store().series(PosSeries16).count(), 0u);
}

// An import clears the series selection in the list too, so no row stays highlighted that "Move"
// and "Scale" would not act on, and a click on that row selects it again.
TEST_F(ChartFilesWindowTest, ImportClearsTheListHighlightWithTheSelection) {
  form->show();
  Fill(10);
  ASSERT_TRUE(form->chartFiles()->exportChart(QString::fromStdString((dir / "run.tee").string())));
  QListWidget* list = form->chartPanel()->ChartListBox1;
  const auto click = [list](int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &e);
    }
  };
  click(PosSeries2);
  ASSERT_EQ(chart().view().selected(), std::optional<int>(PosSeries2));
  Trigger("Import1", dir / "run.tee");
  EXPECT_EQ(chart().view().selected(), std::nullopt);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  click(PosSeries2);
  EXPECT_EQ(chart().view().selected(), std::optional<int>(PosSeries2));
  EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(PosSeries2)});
}

TEST_F(ChartFilesWindowTest, ADamagedFileLeavesTheChartAndTheWindowAsTheyWere) {
  Fill(60);
  ASSERT_TRUE(form->chartFiles()->exportChart(QString::fromStdString((dir / "good.tee").string())));
  const std::string good = ReadAll(dir / "good.tee");
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  std::ofstream(dir / "flipped.tee", std::ios::binary) << flipped;
  std::ofstream(dir / "cut.tee", std::ios::binary) << good.substr(0, good.size() - 9);
  chart().view().setBottom({5.0, 55.0});
  SwitchSupervisionOn();

  const struct {
    const char* file;
    const char* fault;
  } cases[] = {{"flipped.tee", "файл повреждён"},
               {"cut.tee", "файл обрезан"},
               {"missing.tee", "не открывается"}};
  // The epochs and BDF+ first, while the chart has no gap that would lengthen its time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Trigger("Import1", dir / c.file);
    const std::string shown = StatusBarText().toStdString();
    EXPECT_EQ(shown.rfind((dir / c.file).string() + ": ", 0), 0u) << shown;
    EXPECT_NE(shown.find(c.fault), std::string::npos) << shown;
    EXPECT_EQ(form->station().logs().status.last(), shown);
    ExpectKnownPoints(60);
    EXPECT_EQ(length(), 60);
    EXPECT_EQ(chart().view().bottom(), (AxisRange{5.0, 55.0}));
    EXPECT_EQ(Named<QLabel>(*form, "Label1")->text(), QStringLiteral("Label1"));
    EXPECT_TRUE(Named<QCheckBox>(*form, "CheckBox1")->isChecked());
  }
}

// A load shows its progress in a dialog whose Cancel ends it with the chart as it was.
TEST_F(ChartFilesWindowTest, ALoadCanBeCancelledAndLeavesTheChart) {
  Fill(60);
  ASSERT_TRUE(form->chartFiles()->exportChart(QString::fromStdString((dir / "good.tee").string())));
  chart().view().setBottom({5.0, 55.0});
  bool cancelled = false;
  // The first progress report runs the window's timers: this one presses Cancel.
  QTimer::singleShot(0, form.get(), [&] {
    for (QProgressDialog* dialog : form->findChildren<QProgressDialog*>()) {
      dialog->cancel();
      cancelled = true;
    }
  });
  Trigger("Import1", dir / "good.tee");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(StatusBarText(), QStringLiteral("Загрузка отменена; график не изменился"));
  ExpectKnownPoints(60);
  EXPECT_EQ(chart().view().bottom(), (AxisRange{5.0, 55.0}));
  EXPECT_EQ(Named<QLabel>(*form, "Label1")->text(), QStringLiteral("Label1"));

  Trigger("Import1", dir / "good.tee");  // not cancelled: loads
  EXPECT_NE(chart().view().bottom(), (AxisRange{5.0, 55.0}));
}

TEST_F(ChartFilesWindowTest, AChartFileOrCsvDroppedOntoTheWindowIsLoaded) {
  Fill(30);
  // The CSV's time column, and so the imported label, is each sample's time from the store.
  const std::string thirdSampleTime = chart().store().clockText(2);
  ChartFileMenu& files = *form->chartFiles();
  ASSERT_TRUE(files.exportChart(QString::fromStdString((dir / "night.tee").string())));
  ASSERT_TRUE(files.exportCsv(QString::fromStdString((dir / "night.csv").string())));
  std::ofstream(dir / "notes.txt") << "sample,time\n";

  chart().store().ClearAllSeries();
  length() = 0;
  Drop(dir / "notes.txt", false);
  EXPECT_EQ(chart().store().series(PosSeries1).count(), 0u);
  Drop(dir / "night.tee", true);
  ExpectKnownPoints(30);
  EXPECT_EQ(Named<QLabel>(*form, "Label1")->text(), QStringLiteral("16"));

  chart().store().ClearAllSeries();
  length() = 0;
  Drop(dir / "night.csv", true);
  ExpectKnownPoints(30);
  EXPECT_EQ(chart().store().series(PosSeries16).labelText(2), thirdSampleTime);
  EXPECT_EQ(length(), 30);
}

TEST_F(ChartFilesWindowTest, ExportAsksBeforeReplacingTheFileTheNameBecomes) {
  Fill(10);
  std::ofstream(dir / "run1.tee") << "old";
  QStringList asked;
  bool replace = false;
  form->chartFiles()->setReplaceAsker([&](const QString& path) {
    asked << path;
    return replace;
  });
  Trigger("Export1", dir / "run1");
  EXPECT_EQ(asked, QStringList{QString::fromStdString((dir / "run1.tee").string())});
  EXPECT_EQ(ReadAll(dir / "run1.tee"), "old");
  replace = true;
  Trigger("Export1", dir / "run1");
  EXPECT_TRUE(ReadChartFile((dir / "run1.tee").string()).chart.has_value());
  // A name with an extension is the file the dialog already asked about.
  Trigger("Export1", dir / "run1.dat");
  EXPECT_EQ(asked.size(), 2);
  EXPECT_TRUE(ReadChartFile((dir / "run1.dat").string()).chart.has_value());
  EXPECT_FALSE(fs::exists(dir / "run1.dat.tee"));
}

// Each save offers a name of the night's start and completes a name typed without an extension
// with its type's, asking before that replaces a file.
TEST_F(ChartFilesWindowTest, SavesOfferTheNightsNameAndAddTheirExtension) {
  Fill(10);
  chart().store().setSegments({{0, std::nullopt}});
  EXPECT_EQ(form->chartFiles()->suggestedName(Ask::ExportCsv), QStringLiteral("night.csv"));
  chart().store().setSegments({{0, ParseLocalInstant("2026-12-16T22:30:05+01:00")}});
  struct Save {
    const char* action;
    Ask ask;
    const char* offered;
    const char* written;
  };
  for (const Save& save :
       {Save{"Export1", Ask::Export, "night-2026-12-16_22-30.tee", "a.tee"},
        Save{"ExportCsv1", Ask::ExportCsv, "night-2026-12-16_22-30.csv", "a.csv"},
        Save{"ExportBdf1", Ask::ExportBdf, "night-2026-12-16_22-30.bdf", "a.bdf"},
        Save{"ExportEpochs1", Ask::ExportEpochs, "night-2026-12-16_22-30-epochs.csv", "b.csv"}}) {
    EXPECT_EQ(form->chartFiles()->suggestedName(save.ask), QString::fromUtf8(save.offered));
    const fs::path typed = dir / fs::path(save.written).stem();
    Trigger(save.action, typed);
    EXPECT_TRUE(fs::exists(dir / save.written)) << save.action;
    EXPECT_FALSE(fs::exists(typed)) << save.action;
  }
  QStringList asked;
  form->chartFiles()->setReplaceAsker([&](const QString& path) {
    asked << path;
    return false;
  });
  std::ofstream(dir / "a.csv") << "old";
  Trigger("ExportCsv1", dir / "a");
  EXPECT_EQ(asked, QStringList{QString::fromStdString((dir / "a.csv").string())});
  EXPECT_EQ(ReadAll(dir / "a.csv"), "old");
}

// The dialog itself shows the files of its type and offers the night's name.
TEST_F(ChartFilesWindowTest, TheSaveDialogFiltersByTypeAndOffersTheName) {
  auto* menu = new QMenu(form.get());
  new ChartFileMenu(
      chart(), form->station().logs(), menu,
      {new QAction(menu), new QAction(menu), new QAction(menu), new QAction(menu)},
      [](const QString&) {}, {}, form.get());
  QStringList filters;
  QString offered;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      filters = dialog->nameFilters();
      offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    }
    if (modal) modal->close();
  });
  Named<QAction>(*menu, "ExportBdf1")->trigger();
  EXPECT_EQ(filters.value(0), QStringLiteral("BDF+ (*.bdf)"));
  EXPECT_EQ(offered, QStringLiteral("night.bdf"));
}

TEST_F(ChartFilesWindowTest, NightReportFromTheMenuAsksBeforeReplacingAndSaysWhyItFailed) {
  Fill(2000);
  NightReportRequest request{QString::fromStdString((dir / "night.pdf").string()), 1500.0};
  form->chartFiles()->setReportAsker([&] { return std::optional(request); });
  QStringList asked;
  form->chartFiles()->setReplaceAsker([&](const QString& path) {
    asked << path;
    return false;
  });
  Named<QAction>(*form, "NightReport1")->trigger();
  const std::string pdf = ReadAll(dir / "night.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_TRUE(StatusBarText().contains(QStringLiteral("отчёт за ночь")))
      << StatusBarText().toStdString();
  // An existing file is replaced only when the operator says so.
  Named<QAction>(*form, "NightReport1")->trigger();
  EXPECT_EQ(asked, QStringList{request.path});
  EXPECT_EQ(ReadAll(dir / "night.pdf"), pdf);
  // A folder that does not exist: nothing written, the reason in words.
  request.path = QString::fromStdString((dir / "missing" / "night.pdf").string());
  Named<QAction>(*form, "NightReport1")->trigger();
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_TRUE(StatusBarText().contains(QStringLiteral("missing"))) << StatusBarText().toStdString();
}

TEST_F(ChartFilesWindowTest, CsvBdfAndEpochExportsFromTheMenu) {
  Fill(40);
  Trigger("ExportCsv1", dir / "out.csv");
  Trigger("ExportBdf1", dir / "out.bdf");
  Trigger("ExportEpochs1", dir / "epochs.csv");
  EXPECT_EQ(asks, (std::vector<Ask>{Ask::ExportCsv, Ask::ExportBdf, Ask::ExportEpochs}));
  EXPECT_EQ(ReadAll(dir / "out.csv").rfind("sample,time,", 0), 0u);
  // One partial epoch of the 40 samples.
  const std::string epochs = ReadAll(dir / "epochs.csv");
  EXPECT_EQ(epochs.rfind("start,samples,coverage,", 0), 0u) << epochs;
  EXPECT_EQ(std::count(epochs.begin(), epochs.end(), '\n'), 2) << epochs;
  EXPECT_EQ(ReadAll(dir / "out.bdf").substr(0, 8),
            "\xff"
            "BIOSEMI");
}

TEST_F(ChartFilesWindowTest, TheEditorChangesTheChartAtOnceAndPrintPreviewOpens) {
  Fill(20);
  bool edited = false;
  QTimer::singleShot(0, form.get(), [&] {
    auto* editor = form->findChild<ChartEditor*>();
    ASSERT_NE(editor, nullptr);
    editor->setSeriesColour(PosSeries2, QColor(1, 2, 3));
    auto* table = editor->findChild<QTableWidget*>();
    table->item(PosSeries2, ChartEditor::TitleColumn)->setText(QStringLiteral("Pulse"));
    // At once: the window's list shows it while the editor is still open.
    edited = form->chartPanel()->ChartListBox1->item(PosSeries2)->text() == "Pulse";
    editor->accept();
  });
  Named<QAction>(*form, "EditCharts1")->trigger();
  EXPECT_TRUE(edited);
  EXPECT_EQ(chart().store().style(PosSeries2), (SeriesStyle{"Pulse", 1, 2, 3, 1}));

  bool previewed = false;
  QTimer::singleShot(0, form.get(), [&] {
    auto* preview = form->findChild<QPrintPreviewDialog*>();
    previewed = preview != nullptr;
    if (preview) preview->reject();
  });
  Named<QAction>(*form, "PrintCharts1")->trigger();
  EXPECT_TRUE(previewed);
}

// A save, an export and a print take the chart as it stood when they began, while live frames
// keep arriving from inside their progress: each file reads back whole with exactly the points
// there were, and the frames that came meanwhile follow them in the chart, none lost.
TEST_F(ChartFilesWindowTest, ACommandTakesTheChartAsItBeganWhileLiveFramesArrive) {
  Fill(2000);
  ChartFileMenu& files = *form->chartFiles();
  const auto expectPoints = [&](const LoadedChart& back, size_t points) {
    for (int p = 0; p < kSeriesCount; ++p) {
      ASSERT_EQ(back.series[p].y.size(), points) << kSeriesTable[p].name;
      for (size_t i = 0; i < points; ++i)
        ASSERT_EQ(back.series[p].y[i], chart().store().series(p).y(i)) << p << " " << i;
    }
  };
  const struct {
    const char* file;
    std::function<bool(const QString&)> command;
    std::function<void(const fs::path&, size_t points)> readBack;
  } cases[] = {
      {"epochs.csv", [&](const QString& f) { return files.exportEpochs(f); },
       [&](const fs::path& f, size_t points) {
         const std::string text = ReadAll(f);
         EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), 1 + (points + 479) / 480);
       }},
      {"night.bdf", [&](const QString& f) { return files.exportBdf(f); },
       [&](const fs::path& f, size_t points) {
         edf_hdr_struct hdr{};
         ASSERT_EQ(edfopen_file_readonly(f.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS), 0);
         EXPECT_EQ(hdr.datarecords_in_file, (long long)(points + 15) / 16);
         edfclose_file(hdr.handle);
       }},
      {"night.tee", [&](const QString& f) { return files.exportChart(f); },
       [&](const fs::path& f, size_t points) {
         const ChartFileRead back = ReadChartFile(f.string());
         ASSERT_TRUE(back.chart) << back.error;
         expectPoints(*back.chart, points);
       }},
      {"night.csv", [&](const QString& f) { return files.exportCsv(f); },
       [&](const fs::path& f, size_t points) {
         const ChartCsvRead back = ReadChartCsv(f.string());
         ASSERT_TRUE(back.chart) << back.error;
         expectPoints(*back.chart, points);
       }},
      {"night.pdf",
       [&](const QString& f) {
         return files.exportNightReport({f, std::nullopt});
       },
       [&](const fs::path& f, size_t) {
         const std::string pdf = ReadAll(f);
         EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
         EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const size_t points = chart().store().series(PosSeries1).count();
    const size_t gaps = chart().store().gaps().size();
    LiveFrames live(form->station().pipeline());
    ASSERT_TRUE(c.command(QString::fromStdString((dir / c.file).string())));
    const int fed = live.Stop();
    c.readBack(dir / c.file, points);
    for (int p = 0; p < kSeriesCount; ++p)
      EXPECT_EQ(chart().store().series(p).count(), points + 2 * size_t(fed)) << p;
    EXPECT_EQ(size_t(length()), points + 2 * size_t(fed));
    EXPECT_EQ(chart().store().gaps().size(), gaps + size_t(fed) / 3);
  }

  // The print preview and the page printed from it show the chart as it was when it opened.
  const std::string heading = ChartPrintHeading(chart()).toStdString();
  const size_t points = chart().store().series(PosSeries1).count();
  LiveFrames live(form->station().pipeline());
  std::string headingLater;
  size_t pointsLater = 0;
  live.onFrame = [&](int fed) {
    if (fed != 10) return;
    headingLater = ChartPrintHeading(chart()).toStdString();
    pointsLater = chart().store().series(PosSeries1).count();
    form->findChild<QPrintPreviewDialog*>()->reject();
  };
  Named<QAction>(*form, "PrintCharts1")->trigger();
  const int fed = live.Stop();
  EXPECT_EQ(headingLater, heading);
  EXPECT_EQ(pointsLater, points);
  EXPECT_EQ(chart().store().series(PosSeries1).count(), points + 2 * size_t(fed));
}

// A load puts the file in the chart's place; the live frames that arrive while it is read follow
// the loaded points, as live data after a load does, and are not lost with the chart replaced.
TEST_F(ChartFilesWindowTest, LiveFramesArrivingDuringALoadFollowTheLoadedChart) {
  Fill(60);
  const QString file = QString::fromStdString((dir / "night.tee").string());
  ASSERT_TRUE(form->chartFiles()->exportChart(file));
  Fill(10);
  LiveFrames live(form->station().pipeline());
  ASSERT_TRUE(form->chartFiles()->importChart(file));
  const int fed = live.Stop();
  ASSERT_GT(fed, 0);
  for (int p = 0; p < kSeriesCount; ++p) {
    ASSERT_EQ(chart().store().series(p).count(), 60 + 2 * size_t(fed)) << p;
    for (int k = 0; k < 60; ++k) ASSERT_EQ(chart().store().series(p).y(k), Known(p, k)) << p;
  }
  EXPECT_EQ(length(), 60 + 2 * fed);
  ASSERT_EQ(chart().store().gaps().size(), size_t(fed) / 3);
  EXPECT_EQ(chart().store().gaps()[0].sample, 60 + 2 * 2);
  EXPECT_EQ(chart().store().segments().back().firstSample, 60);
}

}  // namespace
}  // namespace kalven6
