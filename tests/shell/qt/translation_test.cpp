// The window in English: with the English translation installed, the real main window, the
// calibration window and their dialogs (port settings, the chart editor, an open failure's
// message) show no Cyrillic in any caption, menu, tooltip or accessible name; without it they show
// the station's own Russian texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "base/qt/caption.h"
#include "calibration/qt/calibration_form.h"
#include "chart/qt/chart_controls.h"
#include "chart/qt/chart_editor.h"
#include "chart/qt/night_overview.h"
#include "chart/qt/overview_painter.h"
#include "chart/store_epochs.h"
#include "chartfile/night_report.h"
#include "chartfile/qt/night_report_dialog.h"
#include "shell/qt/language.h"
#include "shell/qt/main_form.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::Named;

bool HasCyrillic(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F) return true;
  return false;
}

// "Class 'name' what: text" for each text of `o` that holds Cyrillic.
void CheckTexts(const QObject* o, std::vector<std::string>& found) {
  const QString who = QString::fromLatin1(o->metaObject()->className()) + QStringLiteral(" '") +
                      o->objectName() + QStringLiteral("' ");
  const auto check = [&](const QString& what, const QString& text) {
    if (HasCyrillic(text))
      found.push_back((who + what + QStringLiteral(": ") + text).toStdString());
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
    if (editable && (p.isUser() || QByteArrayView(p.name()) == "html")) continue;
    const QVariant v = p.read(o);
    if (v.typeId() == QMetaType::QString) check(QString::fromLatin1(p.name()), v.toString());
    if (v.typeId() == QMetaType::QStringList)
      check(QString::fromLatin1(p.name()), v.toStringList().join(u'|'));
  }
  if (const auto* w = qobject_cast<const QWidget*>(o))
    for (const QAction* a : w->actions()) CheckTexts(a, found);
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

std::vector<std::string> CyrillicTexts(const QObject& root) {
  std::vector<std::string> found;
  CheckTexts(&root, found);
  for (const QObject* o : root.findChildren<QObject*>()) CheckTexts(o, found);
  return found;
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

TEST_F(TranslationTest, EnglishLeavesNoCyrillicInTheWindows) {
  ASSERT_TRUE(InstallLanguage(QStringLiteral("en")));
  TForm1 form(options);
  form.setClosePauseMs(0);
  form.show();
  form.RefreshView();
  // The dialogs the windows open: port settings, and a calibration port that cannot be opened.
  Named<QAbstractButton>(form, "Button9")->click();
  Named<QAction>(form, "N6")->trigger();
  Named<QAbstractButton>(form.Form2(), "Button49")->click();
  Named<QAbstractButton>(form.Form2(), "Button50")->click();
  ChartEditor editor(form.station().chart(), &form);
  Named<QAction>(form, "NightReview1")->trigger();
  NightReportDialog report({}, &form);
  // The list of keys, built from the chart's key table and the menus.
  Named<QAction>(form, "KeysHelp1")->trigger();
  // The texts built from the core's captions: a throughput tick and a cursor read-out.
  Named<QAbstractButton>(form, "Button24")->click();
  QWidget* chart = Named<QWidget>(form, "Chart1");
  const QPointF middle = QRectF(chart->rect()).center();
  QMouseEvent move(QEvent::MouseMove, middle, chart->mapToGlobal(middle), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(chart, &move);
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
