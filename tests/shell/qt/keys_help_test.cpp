// The window's shortcuts as an operator finds them: the menus show them beside their unchanged
// captions, and "Справка" → "Клавиши и сочетания" lists every one, the chart's keys among them,
// each key once.
#include <gtest/gtest.h>

#include <QAction>
#include <QSet>

#include "chart/qt/chart_controls.h"
#include "shell/qt/keys_dialog.h"
#include "shell/qt/main_form.h"
#include "support/qt/named_child.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::Named;

TEST(KeysHelp, MenusShowShortcutsAndTheHelpListsEveryKeyOnce) {
  // Qt needs the application object before the first widget, so this call must stay ahead of the
  // form.
  testing::TestApplication();
  TForm1 form{LaunchOptions{}};
  form.setClosePauseMs(0);
  const struct {
    const char* item;
    const char* caption;
    QKeySequence key;
  } items[] = {
      {"PrintCharts1", "Печать", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"Export1", "Экспорт", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"Import1", "Импорт", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"KeysHelp1", "Клавиши и сочетания", QKeySequence(Qt::Key_F1)},
  };
  // The item name is streamed into the shortcut check so that a failure tells which row broke.
  for (const auto& i : items) {
    const QAction* action = Named<QAction>(form, i.item);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QString::fromUtf8(i.caption));
    EXPECT_EQ(action->shortcut(), i.key) << i.item;
  }

  // trigger() runs its slot before returning, and the next line looks the dialog up at once. The
  // handler must therefore return with the dialog still alive; one that blocked until the dialog
  // closed would stall the test here.
  Named<QAction>(form, "KeysHelp1")->trigger();
  const KeysDialog* dialog = Named<KeysDialog>(form, "KeysDialog");
  ASSERT_TRUE(dialog);
  const QTableWidget* table = dialog->KeysTable1;
  QStringList keys;
  QStringList actions;
  for (int r = 0; r < table->rowCount(); ++r) {
    // QTableWidget::item() returns null for a cell that was never set, so each row needs both its
    // key and its action item. The two lists grow together, which lets one index serve both.
    keys << table->item(r, 0)->text();
    actions << table->item(r, 1)->text();
  }
  // A key bound twice would do neither of its jobs.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
      << keys.join(u' ').toStdString();
  // The table must spell keys as NativeText does, since the comparison is by exact string.
  for (const ChartWidget::Key& k : ChartWidget::keys())
    EXPECT_TRUE(keys.contains(QKeySequence(k.key).toString(QKeySequence::NativeText))) << k.key;
  const QString shortcuts[][2] = {{QStringLiteral("A"), QStringLiteral("Курсор A здесь")},
                                  {QStringLiteral("F"), QStringLiteral("Вписать в окно")},
                                  {QStringLiteral("Ctrl+P"), QStringLiteral("Печать")},
                                  {QStringLiteral("F6"), QStringLiteral("Панели")},
                                  {QStringLiteral("Ctrl+Z"), QStringLiteral("Отменить")}};
  for (const auto& [key, action] : shortcuts) {
    // indexOf() gives -1 for an absent key, so the fatal check has to come before actions[row].
    const qsizetype row = keys.indexOf(key);
    ASSERT_GE(row, 0) << key.toStdString();
    EXPECT_EQ(actions[row], action) << key.toStdString();
  }
  form.close();
}

}  // namespace
}  // namespace kalven6
