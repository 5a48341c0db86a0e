// The window in either language. With the English translation installed, the real main window,
// the calibration window and their dialogs (port settings, the chart editor, an open failure's
// message) show no Cyrillic in any caption, menu, tooltip or accessible name; in Russian they show
// no text left in English but the station's own English names; without a language they show the
// station's own Russian texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSerialPortInfo>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/qt/caption.h"
#include "calibration/qt/calibration_form.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_editor.h"
#include "chart/qt/night_overview.h"
#include "chart/qt/overview_painter.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_file.h"
#include "chartfile/chart_file_format.h"
#include "chartfile/chart_file_metadata.h"
#include "chartfile/night_report.h"
#include "chartfile/qt/chart_file_menu.h"
#include "chartfile/qt/night_report_dialog.h"
#include "device/device_commands.h"
#include "shell/qt/language.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"
#include "support/fresh_directory.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/station_english.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::HasCyrillic;
using testing::Named;

// Whether `text`, one of the texts of `o`, is in the wrong language.
using TextRule = std::function<bool(const QObject& o, const QString& text)>;

// "Class 'name' what: text" for each text of `o` that is `wrong`.
void CheckTexts(const QObject* o, const TextRule& wrong, std::vector<std::string>& found) {
  const QString who = QString::fromLatin1(o->metaObject()->className()) + QStringLiteral(" '") +
                      o->objectName() + QStringLiteral("' ");
  const auto check = [&](const QString& what, const QString& text) {
    if (wrong(*o, text)) found.push_back((who + what + QStringLiteral(": ") + text).toStdString());
  };
  // Every string property: captions, titles, tooltips, accessible names, placeholders... An edit's
  // content (and its document inside) is the operator's data (the calibration memo is the point
  // file), not a caption.
  bool editable = false;
  for (const QObject* a = o; a && !editable; a = a->parent())
    editable = qobject_cast<const QLineEdit*>(a) || qobject_cast<const QPlainTextEdit*>(a) ||
               qobject_cast<const QTextEdit*>(a);
  const QMetaObject* meta = o->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    // Names and style sheets are the program's own, never shown.
    const QByteArrayView name(p.name());
    if (name == "objectName" || name == "styleSheet") continue;
    if (editable && (p.isUser() || name == "html")) continue;
    const QVariant v = p.read(o);
    if (v.typeId() == QMetaType::QString) check(QString::fromLatin1(p.name()), v.toString());
    if (v.typeId() == QMetaType::QStringList)
      check(QString::fromLatin1(p.name()), v.toStringList().join(u'|'));
  }
  if (const auto* w = qobject_cast<const QWidget*>(o))
    for (const QAction* a : w->actions()) CheckTexts(a, wrong, found);
  // Lists, tables and combo boxes: each row's text and tooltip, and the headers.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(o); view && view->model()) {
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        for (const int role :
             {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
          check(QStringLiteral("row %1 column %2").arg(r).arg(c),
                m->data(m->index(r, c), role).toString());
    for (int c = 0; c < m->columnCount(); ++c)
      check(QStringLiteral("header %1").arg(c), m->headerData(c, Qt::Horizontal).toString());
  }
}

std::vector<std::string> Texts(const QObject& root, const TextRule& wrong) {
  std::vector<std::string> found;
  CheckTexts(&root, wrong, found);
  for (const QObject* o : root.findChildren<QObject*>()) CheckTexts(o, wrong, found);
  return found;
}

std::vector<std::string> CyrillicTexts(const QObject& root) {
  return Texts(root, [](const QObject&, const QString& text) { return HasCyrillic(text); });
}

// The cursor read-outs, "VCNL=00000", "ACC X=00000".
bool IsReadout(const QString& text) {
  return text.startsWith(QStringLiteral("VCNL=")) || text.startsWith(QStringLiteral("ACC "));
}

// The buttons that send one module command carry its name ("ble_cmd_gap_connect_direct").
bool IsModuleCommand(const QString& text) {
  return text.trimmed().startsWith(QStringLiteral("ble_cmd_"));
}

// English in the Russian window: neither one of the station's own English names, nor a text of the
// core's tables (series titles, device command captions), nor the operator's data (a path, a
// serial port's name, a key's name), nor a control's caption that is its name ("Form2", "Label1").
std::vector<std::string> EnglishTexts(const QObject& root) {
  QStringList own = testing::StationEnglishCaptions();
  for (const SeriesDef& def : kSeriesTable)
    own << QString::fromUtf8(def.title) << QString::fromUtf8(def.name);
  for (const DeviceCommandDef& def : kDeviceCommands) own << QString::fromUtf8(def.caption);
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) own << port.portName();
  return Texts(root, [own](const QObject& o, const QString& text) {
    const bool key = !QKeySequence::fromString(text, QKeySequence::NativeText).isEmpty() &&
                     QKeySequence::fromString(text, QKeySequence::NativeText)
                             .toString(QKeySequence::NativeText) == text;
    return testing::IsEnglishOnly(text) && !own.contains(text) && text != o.objectName() &&
           !text.startsWith(u'/') && !text.startsWith(u'#') && !IsReadout(text) &&
           !IsModuleCommand(text) && !key;
  });
}

// The menu bar's menus in order ("Настройка", "Графики").
QStringList MenuTitles(const QMainWindow& window) {
  QStringList titles;
  for (const QAction* menu : window.menuBar()->actions()) titles << menu->text();
  return titles;
}

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    options.port = pty.slavePath();
    options.calibrationPort = "/nonexistent/kalven6-calibration-port";
  }
  void TearDown() override { InstallLanguage(QStringLiteral("ru")); }

  testing::PseudoTerminal pty;
  LaunchOptions options;
};

// Opens what the windows show beside themselves (port settings, a calibration port that cannot be
// opened, the chart editor, the night review and report dialogs, the list of keys) and makes the
// texts built from the core's captions (a throughput tick, a cursor read-out).
void ShowEverything(TForm1& form) {
  form.show();
  form.RefreshView();
  Named<QAbstractButton>(form, "Button9")->click();
  Named<QAction>(form, "N6")->trigger();
  Named<QAbstractButton>(form.Form2(), "Button49")->click();
  Named<QAbstractButton>(form.Form2(), "Button50")->click();
  new ChartEditor(form.station().chart(), &form);
  Named<QAction>(form, "NightReview1")->trigger();
  new NightReportDialog({}, &form);
  Named<QAction>(form, "KeysHelp1")->trigger();
  Named<QAbstractButton>(form, "Button24")->click();
  QWidget* chart = Named<QWidget>(form, "Chart1");
  const QPointF middle = QRectF(chart->rect()).center();
  QMouseEvent move(QEvent::MouseMove, middle, chart->mapToGlobal(middle), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(chart, &move);
}

TEST_F(TranslationTest, EnglishLeavesNoCyrillicInTheWindows) {
  ASSERT_TRUE(InstallLanguage(QStringLiteral("en")));
  TForm1 form(options);
  form.setClosePauseMs(0);
  ShowEverything(form);
  EXPECT_TRUE(Named<QLabel>(form, "Label20")->text().startsWith(QStringLiteral("X=")));
  EXPECT_TRUE(Named<QLabel>(form, "Label4")->text().startsWith(QStringLiteral("Rate: ")));

  // Painted texts: the overview's strip names and an epoch's tooltip (of a minute's samples).
  SeriesStore& store = form.station().chart().store();
  for (int k = 0; k < 960; ++k) store.AppendSample(SampleValues{}, k * 62);
  store.setSampleCount(960);
  form.chartPanel()->refresh();
  for (int s = 0; s < kOverviewStripCount; ++s)
    EXPECT_FALSE(HasCyrillic(OverviewStripName(OverviewStrip(s)))) << s;
  const auto* overview = Named<NightOverview>(form, "NightOverview");
  const QString epoch = overview->epochText(overview->epochsArea().center().x());
  EXPECT_FALSE(epoch.isEmpty());
  EXPECT_FALSE(HasCyrillic(epoch)) << epoch.toStdString();

  // The night report's tables, with a REM threshold and without.
  const NightEpochs epochs = EpochsOf(store);
  for (const std::optional<double> threshold : {std::optional(1.0), std::optional<double>()})
    for (const NightReportTable& table :
         NightReportTables(MakeNightReport(store, epochs, {threshold, {}, {}}))) {
      QStringList words{Caption(table.title)};
      for (const char* column : table.columns) words << Caption(column);
      for (const std::vector<CaptionText>& row : table.rows)
        for (const CaptionText& cell : row) words << Caption(cell);
      for (const QString& w : words) EXPECT_FALSE(HasCyrillic(w)) << w.toStdString();
    }

  const std::vector<std::string> main = CyrillicTexts(form);
  EXPECT_TRUE(main.empty()) << ::testing::PrintToString(main);
  const std::vector<std::string> calibration = CyrillicTexts(form.Form2());
  EXPECT_TRUE(calibration.empty()) << ::testing::PrintToString(calibration);
  EXPECT_FALSE(form.findChildren<QDialog*>().isEmpty());
  EXPECT_FALSE(form.Form2().findChildren<QDialog*>().isEmpty());

  // The captions an English reader looks for.
  EXPECT_EQ(MenuTitles(form)[0], QStringLiteral("Settings"));
  EXPECT_EQ(MenuTitles(form)[1], QStringLiteral("Charts"));
  EXPECT_EQ(Named<QAction>(form, "N6")->text(), QStringLiteral("Linearization calibration"));
  EXPECT_EQ(Named<QAbstractButton>(form, "Button23")->text(), QStringLiteral("Simulation"));
  EXPECT_EQ(Named<QAbstractButton>(form, "Button41")->text(), QStringLiteral("Reset rate"));
}

TEST_F(TranslationTest, RussianLeavesNoEnglishButTheStationsOwnNames) {
  ASSERT_TRUE(InstallLanguage(QStringLiteral("ru")));
  TForm1 form(options);
  form.setClosePauseMs(0);
  ShowEverything(form);
  const std::vector<std::string> main = EnglishTexts(form);
  EXPECT_TRUE(main.empty()) << ::testing::PrintToString(main);
  const std::vector<std::string> calibration = EnglishTexts(form.Form2());
  EXPECT_TRUE(calibration.empty()) << ::testing::PrintToString(calibration);
  EXPECT_FALSE(form.findChildren<QDialog*>().isEmpty());
  // Qt's own buttons come from Qt's Russian catalogue.
  QMessageBox question(QMessageBox::Question, QString(), QString(),
                       QMessageBox::Yes | QMessageBox::Cancel, &form);
  EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
  const std::vector<std::string> asked = EnglishTexts(question);
  EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
}

// The core's refusals of a replay and of a chart's time line reach the window in its language,
// the values the core put in them (a path, a date) in their places.
TEST_F(TranslationTest, ARefusedReplayOrTimeLineReadsInTheWindowsLanguage) {
  const std::filesystem::path dir = testing::FreshDirectory("kalven6");
  const std::string csv = (dir / "ancient.csv").string();
  std::ofstream(csv) << "sample,time,Series5,datetime\n0,,1,0001-01-01T00:00:00.000Z\n";
  const LocalInstant start{1'797'456'600'000, 3600};
  const struct {
    const char* language;
    QString noCapture, startOfSeveral, ancient;
  } cases[] = {
      {"ru", QStringLiteral("нет записи модуля для воспроизведения"),
       QStringLiteral("начало, заданное вручную, относится к одной записи модуля; каждая запись "
                      "ночи из нескольких сообщает своё"),
       QStringLiteral("строка 2: дата и время \"0001-01-01T00:00:00.000Z\": его начало — не дата "
                      "между 1970 и 9999 годами")},
      {"en", QStringLiteral("no capture to replay"),
       QStringLiteral("a start given by hand belongs to a single capture; each capture of a night "
                      "of several tells its own"),
       QStringLiteral("row 2: datetime \"0001-01-01T00:00:00.000Z\": its start is not a date "
                      "between 1970 and 9999")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(InstallLanguage(QString::fromLatin1(c.language)));
    TForm1 form(options);
    form.setClosePauseMs(0);
    EXPECT_FALSE(form.replay().start(QStringList()));
    EXPECT_EQ(form.replay().error(), c.noCapture);
    EXPECT_FALSE(
        form.replay().start(QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin")}, start));
    EXPECT_EQ(form.replay().error(), c.startOfSeveral);
    EXPECT_FALSE(form.chartFiles()->importChart(QString::fromStdString(csv)));
    EXPECT_EQ(form.chartFiles()->lastMessage(), QString::fromStdString(csv + ": ") + c.ancient);
  }
}

// The core's words about a damaged chart file (a block's name, a field of its metadata), an output
// that cannot be written and an old capture removed for the captures' budget reach the window in
// its language; the names and values stay in their places, the system's reason as it gives it.
TEST_F(TranslationTest, TheCoresFileAndCaptureMessagesReadInTheWindowsLanguage) {
  const std::filesystem::path dir = testing::FreshDirectory("kalven6");
  const std::filesystem::path captures = dir / "captures";
  std::filesystem::create_directory(captures);
  const std::string cut = (dir / "cut.tee").string();
  const std::string unwritable = (dir / "missing" / "night.csv").string();
  const struct {
    const char* language;
    QString cut, field, unwritable, removed;
  } cases[] = {
      {"ru", QStringLiteral("файл обрезан: нет блока метаданных"),
       QStringLiteral("метаданные: bottomAxis.min: 1e999 — за пределами диапазона числа"),
       QStringLiteral("Не удаётся записать %1: No such file or directory"),
       QStringLiteral("Удалена старая запись capture-2020-01-01_00-00-00.bin (записи больше 1 B)")},
      {"en", QStringLiteral("the file is truncated: the metadata is missing"),
       QStringLiteral("metadata: bottomAxis.min: 1e999 is beyond the range of a number"),
       QStringLiteral("cannot write %1: No such file or directory"),
       QStringLiteral("Removed old capture capture-2020-01-01_00-00-00.bin (captures over 1 B)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(InstallLanguage(QString::fromLatin1(c.language)));
    std::ofstream(captures / "capture-2020-01-01_00-00-00.bin", std::ios::binary) << "old";
    LaunchOptions withCaptures = options;
    withCaptures.recordDir = captures.string();
    withCaptures.recordBudget = 1;
    TForm1 form(withCaptures);
    form.setClosePauseMs(0);

    SampleCount count;
    Chart saved(count);
    for (int k = 0; k < 4; ++k) saved.store().AppendSample(SampleValues{}, k * 62);
    ASSERT_TRUE(ExportChartFile(saved.store(), saved.view().snapshot(), cut).ok);
    std::filesystem::resize_file(cut, kChartFileHeaderSize);
    EXPECT_FALSE(form.chartFiles()->importChart(QString::fromStdString(cut)));
    EXPECT_EQ(form.chartFiles()->lastMessage(), QString::fromStdString(cut + ": ") + c.cut);

    LoadedChart loaded;
    CaptionMessage fault;
    EXPECT_FALSE(ParseChartMetadata(R"({"bottomAxis":{"min":1e999}})", loaded, fault));
    EXPECT_EQ(Caption(fault), c.field);

    EXPECT_FALSE(form.chartFiles()->exportCsv(QString::fromStdString(unwritable)));
    EXPECT_EQ(form.chartFiles()->lastMessage(),
              c.unwritable.arg(QString::fromStdString(unwritable)));

    Named<QAbstractButton>(form, "Button1")->click();  // the port opens: a capture, the budget
    ASSERT_TRUE(form.station().recording());
    const LogStore& status = form.station().logs().status;
    std::vector<std::string> lines;
    for (size_t k = 0; k < status.size(); ++k) lines.push_back(status.line(k));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.removed.toStdString()), lines.end())
        << ::testing::PrintToString(lines);
    Named<QAbstractButton>(form, "Button1")->click();
  }
}

TEST_F(TranslationTest, WithoutALanguageTheStationsOwnTextsStay) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  EXPECT_EQ(MenuTitles(form)[0], QStringLiteral("Настройка"));
  EXPECT_EQ(MenuTitles(form)[1], QStringLiteral("Графики"));
  EXPECT_EQ(Named<QAbstractButton>(form, "Button23")->text(), QStringLiteral("Симуляция"));
  EXPECT_FALSE(CyrillicTexts(form).empty());
  EXPECT_FALSE(InstallLanguage(QStringLiteral("de")));
}

}  // namespace
}  // namespace kalven6
