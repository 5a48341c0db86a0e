/*
 * Lists the chart's marks and lets the user go to one, reword it or delete it. Row k stands for
 * mark k of the store, so no index is kept in the rows. refresh() rebuilds the list when the
 * store's marks revision has changed; a timer calls it while the window is visible, and the
 * editing slots call it straight after their change. Buttons, keys and row activation end in the
 * same slots.
 */
#include "chart/qt/marks_window.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/qt/named_control.h"
#include "chart/chart_marks.h"

namespace kalven6 {

namespace {

// The list takes up changes made elsewhere (a mark added on the chart, a chart loaded) this often.
constexpr int kRefreshMs = 200;

}  // namespace

MarksWindow::MarksWindow(Chart& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setObjectName(QStringLiteral("MarksWindow"));
  setWindowTitle(tr("Метки"));
  auto* column = new QVBoxLayout(this);
  MarkList = NewNamed<QTreeWidget>("MarkList", this);
  MarkList->setColumnCount(2);
  MarkList->setHeaderLabels({tr("Время"), tr("Текст")});
  MarkList->setRootIsDecorated(false);
  MarkList->setUniformRowHeights(true);
  MarkList->setSelectionMode(QAbstractItemView::SingleSelection);
  MarkList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  MarkList->setAccessibleName(tr("Список меток"));
  MarkList->header()->setAccessibleName(tr("Столбцы списка меток"));
  column->addWidget(MarkList);
  auto* buttons = new QHBoxLayout;
  GoToMark = NewNamed<QPushButton>("GoToMark", tr("Перейти"), this);
  EditMark = NewNamed<QPushButton>("EditMark", tr("Изменить текст…"), this);
  DeleteMark = NewNamed<QPushButton>("DeleteMark", tr("Удалить"), this);
  for (QPushButton* b : {GoToMark, EditMark, DeleteMark}) {
    // In a dialog Enter would otherwise press one of these buttons, when in the list it should
    // activate the row.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  column->addLayout(buttons);
  resize(480, 320);

  // Enter and a double click activate a row.
  connect(MarkList, &QTreeWidget::activated, this, &MarksWindow::goToMark);
  connect(GoToMark, &QPushButton::clicked, this, &MarksWindow::goToMark);
  connect(EditMark, &QPushButton::clicked, this, &MarksWindow::editMark);
  connect(DeleteMark, &QPushButton::clicked, this, &MarksWindow::deleteMark);
  // The shortcuts belong to the list, so Delete and F2 act only while it has the focus.
  const auto key = [this](const QKeySequence& keys, void (MarksWindow::*slot)()) {
    auto* action = new QAction(MarkList);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    MarkList->addAction(action);
    connect(action, &QAction::triggered, this, slot);
  };
  key(QKeySequence(Qt::Key_Delete), &MarksWindow::deleteMark);
  key(QKeySequence(Qt::Key_F2), &MarksWindow::editMark);
  connect(&refreshTimer_, &QTimer::timeout, this, &MarksWindow::refresh);
}

// No value means the question was cancelled, whereas an empty string is a valid text; callers must
// keep the two apart.
std::optional<QString> MarksWindow::AskText(QWidget* parent, const QString& text) {
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("MarkTextDialog"));
  dialog.setWindowTitle(tr("Метка"));
  dialog.setLabelText(tr("Текст метки (можно оставить пустым):"));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(text);
  // A chart file keeps 256 characters of a text; a UTF-16 unit is never less than a character.
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(kMaxMarkTextCharacters);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QString typed = dialog.textValue();
  // Pasted tabs and other control characters become spaces one for one, so the text stays on one
  // line and its length does not change.
  for (QChar& c : typed)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return typed;
}

// Adds the offset to the instant and formats the sum as UTC, so the computer's own time zone plays
// no part: 10:00 UTC with an offset of 10800 s reads 13:00. A sample without a known time shows
// its number instead.
QString MarksWindow::TimeText(const SeriesStore& store, int64_t sample) {
  const std::optional<LocalInstant> at = store.timeAt(sample);
  if (!at) return tr("отсчёт %1").arg(sample);
  // The wall clock of the sample's own offset, shown as it read then.
  return QDateTime::fromMSecsSinceEpoch(at->utcMs + int64_t(at->utcOffsetS) * 1000, Qt::UTC)
      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void MarksWindow::refresh() {
  const SeriesStore& store = chart_.store();
  // Makes the frequent timer calls cheap, and leaves the selection and scroll position alone while
  // nothing has changed.
  if (shownRevision_ == store.marksRevision()) return;
  shownRevision_ = store.marksRevision();
  // Read before clear(), which drops the current row.
  const int current = MarkList->currentIndex().row();
  MarkList->clear();
  QList<QTreeWidgetItem*> rows;
  for (const ChartMark& mark : store.marks())
    rows.push_back(
        new QTreeWidgetItem({TimeText(store, mark.sample), QString::fromStdString(mark.text)}));
  MarkList->addTopLevelItems(rows);
  // The selection stays at the same row number as far as it exists: deleting the last of 5 marks
  // turns row 4 into row 3, and no earlier selection (-1) gives row 0.
  if (!rows.isEmpty())
    MarkList->setCurrentItem(rows[std::clamp<qsizetype>(current, 0, rows.size() - 1)]);
  const bool any = !rows.isEmpty();
  for (QPushButton* b : {GoToMark, EditMark, DeleteMark}) b->setEnabled(any);
}

void MarksWindow::showEvent(QShowEvent* event) {
  // Fills the list at once; the timer's first call comes only after a full interval.
  refresh();
  refreshTimer_.start(kRefreshMs);
  QDialog::showEvent(event);
}

void MarksWindow::hideEvent(QHideEvent* event) {
  // A hidden window does no work, and the revision check in showEvent()'s refresh catches up on
  // what was missed.
  refreshTimer_.stop();
  QDialog::hideEvent(event);
}

std::optional<size_t> MarksWindow::currentMark() const {
  const int row = MarkList->currentIndex().row();
  // Checked against the store, not the list, because the list may still show marks that have been
  // removed since its last refresh.
  if (row < 0 || size_t(row) >= chart_.store().marks().size()) return std::nullopt;
  return size_t(row);
}

void MarksWindow::goToMark() {
  if (const std::optional<size_t> k = currentMark())
    CentreWindowOn(chart_, chart_.store().marks()[*k].sample);
}

void MarksWindow::editMark() {
  const std::optional<size_t> k = currentMark();
  if (!k) return;
  // The dialog runs an event loop, so marks can change while it is open. The new text is stored
  // only if the revision is still this one, as only then does k surely mean the same mark.
  const uint64_t asked = chart_.store().marksRevision();
  const std::optional<QString> text =
      AskText(this, QString::fromStdString(chart_.store().marks()[*k].text));
  // A mark added or deleted while the question was open would move the one asked about.
  if (text && chart_.store().marksRevision() == asked)
    chart_.store().setMarkText(*k, text->toStdString());
  refresh();
}

void MarksWindow::deleteMark() {
  if (const std::optional<size_t> k = currentMark()) chart_.store().removeMark(*k);
  // Shows the result now, without waiting for the timer.
  refresh();
}

}  // namespace kalven6
