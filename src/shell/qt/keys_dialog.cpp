/*
 * Builds a read-only table of keyboard shortcuts that tells the key, the action and where it
 * works. Rows are gathered first from the chart's own key list, then from the chart's actions,
 * then from the menus, walked recursively; only then is the table sized to their number and
 * filled. The list is taken once in the constructor, so later changes to shortcuts do not appear
 * in an open dialog.
 */
#include "shell/qt/keys_dialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

namespace kalven6 {

namespace {

struct KeyRow {
  QString key;
  QString action;
  QString where;
};

// The items of `menu` and its submenus that have a shortcut, as "Menu → item".
void MenuRows(const QMenu& menu, const QString& path, std::vector<KeyRow>& rows) {
  for (const QAction* a : menu.actions()) {
    // An '&' marks the mnemonic letter in Qt menu texts; "&File" becomes "File".
    const QString text = QString(a->text()).remove(u'&');
    // A submenu extends the path, so an item two levels down shows "Menu → Submenu" in the third
    // column.
    if (a->menu()) MenuRows(*a->menu(), path + QStringLiteral(" → ") + text, rows);
    if (!a->shortcut().isEmpty())
      rows.push_back({a->shortcut().toString(QKeySequence::NativeText), text, path});
  }
}

}  // namespace

KeysDialog::KeysDialog(const QMenuBar& menus, const ChartWidget& chart, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("KeysDialog"));
  setWindowTitle(tr("Клавиши и сочетания"));
  std::vector<KeyRow> rows;
  const QString onChart = tr("График (после щелчка по нему)");
  for (const ChartWidget::Key& k : ChartWidget::keys())
    rows.push_back({QKeySequence(k.key).toString(QKeySequence::NativeText),
                    QCoreApplication::translate("kalven6::ChartWidget", k.description), onChart});
  for (const QAction* a : chart.actions())
    if (!a->shortcut().isEmpty())
      rows.push_back({a->shortcut().toString(QKeySequence::NativeText), a->text(), onChart});
  for (const QAction* a : menus.actions())
    if (a->menu()) MenuRows(*a->menu(), QString(a->text()).remove(u'&'), rows);

  KeysTable1 = new QTableWidget(int(rows.size()), 3, this);
  KeysTable1->setObjectName(QStringLiteral("KeysTable1"));
  KeysTable1->setAccessibleName(windowTitle());
  KeysTable1->setHorizontalHeaderLabels({tr("Клавиша"), tr("Действие"), tr("Где")});
  KeysTable1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  KeysTable1->verticalHeader()->hide();
  KeysTable1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  KeysTable1->horizontalHeader()->setStretchLastSection(true);
  KeysTable1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  for (int r = 0; r < int(rows.size()); ++r) {
    const KeyRow& row = rows[size_t(r)];
    int c = 0;
    // The order of these strings sets the columns and must match the header labels; the table
    // takes ownership of each item.
    for (const QString& text : {row.key, row.action, row.where})
      KeysTable1->setItem(r, c++, new QTableWidgetItem(text));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so pressing it emits rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addWidget(KeysTable1);
  column->addWidget(buttons);
  resize(900, 560);
}

}  // namespace kalven6
