// The chart file commands of the real main window, offscreen: "Экспорт" and "Импорт" by the menu
// (the file dialogs answered by a stand-in, the commands behind them the real ones), a damaged
// file refused with the window unchanged, files dropped onto the window, the CSV and BDF+
// exports, the night report, the editor and the print preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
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
#include "chartfile/chart_file.h"
#include "chartfile/chart_import.h"
#include "chartfile/qt/chart_file_menu.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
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
  EXPECT_EQ(heldAsks, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Named<QCheckBox>(*form, "CheckBox1")->isChecked());
  ASSERT_TRUE(testing::SpinUntil([&] { return !form->replay().running(); }));
  EXPECT_EQ(chart().store().series(PosSeries16).count(), 6u);
  EXPECT_EQ(length(), 6);
  EXPECT_TRUE(chart().store().gaps().empty());  // its first frame is no gap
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
  EXPECT_EQ(chart().store().series(PosSeries16).labelText(2), "01:00:00.124");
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

}  // namespace
}  // namespace kalven6
