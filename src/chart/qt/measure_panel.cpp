/*
 * Turns a fresh measurement of the chart into label texts and table cells, and touches the widgets
 * only when that measurement or a store revision differs from the last one shown. The constructor
 * builds the fixed frame: four time labels and an empty table of four columns. refresh() is the
 * entry point and decides whether there is work, then show() creates rows and items as they are
 * first needed and reuses them afterwards.
 */
#include "chart/qt/measure_panel.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>

#include "base/qt/caption.h"
#include "base/qt/named_control.h"
#include "chart/cursor_readout.h"

namespace kalven6 {

namespace {

// A missing value leaves its cell empty, so it can't be mistaken for a measured zero.
QString Number(const std::optional<double>& v) {
  return v ? QString::fromStdString(GeneralNumber(*v, QLocale().decimalPoint().toStdString()))
           : QString();
}

QString TimeText(const SeriesStore& store, const std::optional<int64_t>& sample) {
  return sample ? Caption(SampleTimeText(store, *sample)) : QStringLiteral("—");
}

// Setting a QLabel's text drops the mouse selection in it, so an unchanged text is left alone and
// the operator can still select and copy a time while the panel refreshes.
void SetSteady(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

}  // namespace

MeasurePanel::MeasurePanel(const Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
  setObjectName(QStringLiteral("MeasurePanel1"));
  // The times beside the table: under the chart the panel is wide and low.
  auto* column = new QHBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* times = new QFormLayout;
  const struct {
    QLabel** label;
    const char* name;
    QString caption;
  } rows[] = {
      {&CursorTime, "CursorTime", tr("Курсор")},
      {&ATime, "ATime", QStringLiteral("A")},
      {&BTime, "BTime", QStringLiteral("B")},
      {&DeltaT, "DeltaT", tr("Δt (B − A)")},
  };
  // Each row holds the address of a member pointer, so the loop fills in CursorTime, ATime, BTime
  // and DeltaT themselves; show() relies on all four being set.
  for (const auto& row : rows) {
    *row.label = NewNamed<QLabel>(row.name, this);
    (*row.label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (*row.label)->setAccessibleName(row.caption);
    times->addRow(row.caption, *row.label);
  }
  column->addLayout(times);
  column->setAlignment(times, Qt::AlignTop);

  MeasureTable1 = NewNamed<QTableWidget>("MeasureTable1", 0, 4, this);
  MeasureTable1->setAccessibleName(tr("Значения видимых рядов у курсоров"));
  MeasureTable1->setHorizontalHeaderLabels(
      {tr("Курсор"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B − A")});
  MeasureTable1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Its headers and corner button are controls of their own to a screen reader.
  MeasureTable1->horizontalHeader()->setAccessibleName(tr("Столбцы: курсор, A, B, B − A"));
  MeasureTable1->verticalHeader()->setAccessibleName(tr("Видимые ряды"));
  if (auto* corner = MeasureTable1->findChild<QAbstractButton*>())
    corner->setAccessibleName(tr("Выделить всю таблицу"));
  MeasureTable1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  column->addWidget(MeasureTable1, 1);
}

void MeasurePanel::refresh() {
  if (isHidden()) return;
  // The revisions are compared as well because a series title can change while every measured
  // number stays equal.
  const Shown now{Measure(chart_), chart_.store().dataRevision(), chart_.store().editRevision()};
  if (now == shown_) return;
  show(now.measurement);
  shown_ = now;
}

void MeasurePanel::show(const Measurement& m) {
  const SeriesStore& store = chart_.store();
  SetSteady(CursorTime, Caption(SampleTimeText(store, m.cursor)));
  SetSteady(ATime, TimeText(store, m.a));
  SetSteady(BTime, TimeText(store, m.b));
  SetSteady(DeltaT, m.deltaMs ? QString::fromStdString(DurationText(*m.deltaMs)) : QString());

  const int rows = int(m.series.size());
  // Shrinking deletes the items of the dropped rows, and added rows start without any, which is
  // why the loop below checks each header and cell for null.
  if (MeasureTable1->rowCount() != rows) MeasureTable1->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    const MeasuredSeries& s = m.series[size_t(r)];
    const QString title = QString::fromStdString(store.style(s.position).title);
    QTableWidgetItem* header = MeasureTable1->verticalHeaderItem(r);
    if (!header) MeasureTable1->setVerticalHeaderItem(r, header = new QTableWidgetItem);
    header->setText(title);
    // In the order of the Column enum and of the header labels; the three must change together.
    const std::optional<double> values[] = {s.atCursor, s.atA, s.atB, s.difference};
    for (int c = 0; c < 4; ++c) {
      QTableWidgetItem* item = MeasureTable1->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        MeasureTable1->setItem(r, c, item);
      }
      item->setText(Number(values[c]));
    }
  }
  // Wide enough for every column, so no value hides behind a scroll bar.
  MeasureTable1->resizeColumnsToContents();
  const int width = MeasureTable1->verticalHeader()->sizeHint().width() +
                    MeasureTable1->horizontalHeader()->length() + 2 * MeasureTable1->frameWidth() +
                    MeasureTable1->verticalScrollBar()->sizeHint().width();
  // The minimum only grows: if the columns need 400 pixels and later 380, it stays at 400, so the
  // layout doesn't jump as digits come and go.
  if (MeasureTable1->minimumWidth() < width) MeasureTable1->setMinimumWidth(width);
}

}  // namespace kalven6
