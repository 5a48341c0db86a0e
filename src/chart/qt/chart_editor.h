// The chart editor ("Редактировать"): per series its visibility, title, colour and line width,
// the palette that colours all series at once ("исходная" or "различимая"), and both axis ranges.
// Every change takes effect on the chart at once (chartChanged() tells the window to repaint and
// refresh its list) and is saved with the chart file.
#pragma once

#include <QColor>
#include <QDialog>

#include "base/series_palette.h"
#include "chart/chart.h"

class QComboBox;
class QDoubleSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace kalven6 {

class ChartEditor : public QDialog {
  Q_OBJECT
 public:
  enum Column { VisibleColumn, TitleColumn, ColourColumn, WidthColumn };

  ChartEditor(Chart& chart, QWidget* parent = nullptr);

  // What a double click on a colour cell does after the colour dialog.
  void setSeriesColour(int position, const QColor& colour);
  // What choosing a palette does: every series takes its colour in `palette`.
  void applyPalette(SeriesPalette palette);
  // Reads the chart again (after it changed elsewhere).
  void refresh();

 signals:
  void chartChanged();

 private:
  void itemChanged(QTableWidgetItem* item);
  void setWidth(int position, int width);
  void axisChanged();
  void changeStyle(int position, const std::function<void(SeriesStyle&)>& change);

  Chart& chart_;
  QTableWidget* table_;
  QComboBox* palette_;
  QDoubleSpinBox* bottomMin_;
  QDoubleSpinBox* bottomMax_;
  QDoubleSpinBox* leftMin_;
  QDoubleSpinBox* leftMax_;
  bool refreshing_ = false;
};

}  // namespace kalven6
