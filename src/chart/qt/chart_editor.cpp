/*
 * Edits series styles, series visibility and axis ranges directly on a live chart, so each change
 * takes effect at once and there is nothing to confirm or cancel. Styles are written to the
 * chart's store, while visibility and the axes go to its view; every write path ends by emitting
 * chartChanged. refresh() runs the other way and copies the chart's state into the controls. It
 * must not set off the handlers that write to the chart, so it raises refreshing_ for the table
 * and blocks the signals of the spin boxes.
 */
#include "chart/qt/chart_editor.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/qt/caption.h"

namespace kalven6 {

namespace {

constexpr double kAxisLimit = 1e9;
constexpr int kMaxLineWidth = 10;

QDoubleSpinBox* NewAxisEdit(const char* name, QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // The default range of a QDoubleSpinBox is 0 to 99.99, which would clamp negative and large axis
  // values.
  edit->setRange(-kAxisLimit, kAxisLimit);
  edit->setDecimals(3);
  // valueChanged waits until the entry is finished; otherwise typing 1500 would apply 1, 15 and
  // 150 on the way.
  edit->setKeyboardTracking(false);
  return edit;
}

}  // namespace

ChartEditor::ChartEditor(Chart& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setWindowTitle(tr("Редактировать"));
  table_ = new QTableWidget(kSeriesCount, 4, this);
  table_->setObjectName(QStringLiteral("seriesTable"));
  table_->setHorizontalHeaderLabels({tr("Серия"), tr("Название"), tr("Цвет"), tr("Толщина")});
  table_->horizontalHeader()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
  for (int p = 0; p < kSeriesCount; ++p) {
    auto* name = new QTableWidgetItem(QString::fromLatin1(kSeriesTable[p].name));
    // Without ItemIsEditable the name stays fixed while its check box still works. Title cells
    // keep the default flags and can be typed into.
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    table_->setItem(p, VisibleColumn, name);
    table_->setItem(p, TitleColumn, new QTableWidgetItem);
    auto* colour = new QTableWidgetItem;
    colour->setFlags(Qt::ItemIsEnabled);
    table_->setItem(p, ColourColumn, colour);
    auto* width = new QSpinBox(table_);
    width->setRange(0, kMaxLineWidth);
    connect(width, &QSpinBox::valueChanged, this, [this, p](int w) { setWidth(p, w); });
    table_->setCellWidget(p, WidthColumn, width);
  }
  connect(table_, &QTableWidget::itemChanged, this, &ChartEditor::itemChanged);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != ColourColumn) return;
    const SeriesStyle& s = chart_.store().style(row);
    const QColor c = QColorDialog::getColor(QColor(s.r, s.g, s.b), this);
    if (c.isValid()) setSeriesColour(row, c);
  });

  // Shows the palette the colours are in; none when a colour was chosen by hand.
  palette_ = new QComboBox(this);
  palette_->setObjectName(QStringLiteral("palette"));
  palette_->setAccessibleName(tr("Палитра"));
  for (const char* caption : kSeriesPaletteCaptions) palette_->addItem(Caption(caption));
  // activated fires only on a user's choice, so refresh() can set the index without applying a
  // palette.
  connect(palette_, &QComboBox::activated, this,
          [this](int index) { applyPalette(SeriesPalette(index)); });

  bottomMin_ = NewAxisEdit("bottomMin", this);
  bottomMax_ = NewAxisEdit("bottomMax", this);
  leftMin_ = NewAxisEdit("leftMin", this);
  leftMax_ = NewAxisEdit("leftMax", this);
  for (QDoubleSpinBox* edit : {bottomMin_, bottomMax_, leftMin_, leftMax_})
    connect(edit, &QDoubleSpinBox::valueChanged, this, &ChartEditor::axisChanged);
  auto* axes = new QFormLayout;
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(bottomMin_);
  bottom->addWidget(bottomMax_);
  auto* left = new QHBoxLayout;
  left->addWidget(leftMin_);
  left->addWidget(leftMax_);
  axes->addRow(tr("Палитра"), palette_);
  axes->addRow(tr("Нижняя ось (отсчёты)"), bottom);
  axes->addRow(tr("Левая ось"), left);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role. Closing this way undoes nothing, as edits are already in
  // the chart.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addLayout(axes);
  layout->addWidget(buttons);
  resize(620, 640);
  refresh();
}

void ChartEditor::refresh() {
  refreshing_ = true;
  for (int p = 0; p < kSeriesCount; ++p) {
    const SeriesStyle& s = chart_.store().style(p);
    table_->item(p, VisibleColumn)
        ->setCheckState(chart_.view().visible(p) ? Qt::Checked : Qt::Unchecked);
    table_->item(p, TitleColumn)->setText(QString::fromStdString(s.title));
    table_->item(p, ColourColumn)->setBackground(QColor(s.r, s.g, s.b));
    table_->item(p, ColourColumn)->setText(QColor(s.r, s.g, s.b).name().toUpper());
    auto* width = static_cast<QSpinBox*>(table_->cellWidget(p, WidthColumn));
    // The width handler does not look at refreshing_, so without the blocker setValue would write
    // the style back and emit chartChanged.
    const QSignalBlocker block(width);
    width->setValue(s.lineWidth);
  }
  // Starts from no selection; a palette is shown only if all series match it, so one differing
  // colour leaves the box empty.
  palette_->setCurrentIndex(-1);
  for (const SeriesPalette palette : {SeriesPalette::Original, SeriesPalette::Distinct}) {
    bool all = true;
    for (int p = 0; p < kSeriesCount; ++p) {
      const SeriesStyle& s = chart_.store().style(p);
      all = all && SeriesRgb{s.r, s.g, s.b} == PaletteColour(palette, p);
    }
    if (all) palette_->setCurrentIndex(int(palette));
  }
  for (auto [edit, value] : {std::pair{bottomMin_, chart_.view().bottom().min},
                             {bottomMax_, chart_.view().bottom().max},
                             {leftMin_, chart_.view().left().min},
                             {leftMax_, chart_.view().left().max}}) {
    // Unblocked, the first setValue would run axisChanged while the other fields still hold old
    // values, and those would overwrite the view.
    const QSignalBlocker block(edit);
    edit->setValue(value);
  }
  refreshing_ = false;
}

// Edits a copy of the whole style, so fields that `change` leaves alone keep their values.
void ChartEditor::changeStyle(int position, const std::function<void(SeriesStyle&)>& change) {
  SeriesStyle style = chart_.store().style(position);
  change(style);
  chart_.store().setStyle(position, std::move(style));
  emit chartChanged();
}

void ChartEditor::itemChanged(QTableWidgetItem* item) {
  if (refreshing_) return;
  const int p = item->row();
  if (item->column() == VisibleColumn) {
    chart_.view().setVisible(p, item->checkState() == Qt::Checked);
    emit chartChanged();
  } else if (item->column() == TitleColumn) {
    const std::string title = item->text().toStdString();
    // itemChanged also fires for changes other than text, so an equal title is not stored again.
    if (title != chart_.store().style(p).title)
      changeStyle(p, [&](SeriesStyle& s) { s.title = title; });
  }
}

void ChartEditor::setSeriesColour(int position, const QColor& colour) {
  changeStyle(position, [&](SeriesStyle& s) {
    s.r = uint8_t(colour.red());
    s.g = uint8_t(colour.green());
    s.b = uint8_t(colour.blue());
  });
  // Repaints the colour cell and its hex text, and works out again which palette matches.
  refresh();
}

// Writes the styles without changeStyle, so chartChanged is emitted once for the whole palette,
// not once per series.
void ChartEditor::applyPalette(SeriesPalette palette) {
  for (int p = 0; p < kSeriesCount; ++p) {
    const SeriesRgb c = PaletteColour(palette, p);
    SeriesStyle style = chart_.store().style(p);
    style.r = c.r;
    style.g = c.g;
    style.b = c.b;
    chart_.store().setStyle(p, std::move(style));
  }
  emit chartChanged();
  refresh();
}

void ChartEditor::setWidth(int position, int width) {
  // The spin box keeps widths within 0 to 10, so the cast to uint8_t loses nothing.
  changeStyle(position, [&](SeriesStyle& s) { s.lineWidth = uint8_t(width); });
}

// Serves all four fields and checks each axis on its own: with bottom 500 to 200 and left 0 to
// 100, only the left range is applied.
void ChartEditor::axisChanged() {
  // A range whose minimum is above its maximum is not taken; the axis keeps its range.
  if (bottomMin_->value() <= bottomMax_->value())
    chart_.view().setBottom({bottomMin_->value(), bottomMax_->value()});
  if (leftMin_->value() <= leftMax_->value())
    chart_.view().setLeft({leftMin_->value(), leftMax_->value()});
  emit chartChanged();
}

}  // namespace kalven6
