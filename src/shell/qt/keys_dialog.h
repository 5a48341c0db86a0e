// "Справка" → "Клавиши и сочетания": every key and shortcut of the window in one table, read from
// where they are defined (the chart's key table, the shortcuts of its popup items and of the
// menus), so the list cannot drift from what the keys do.
#pragma once

#include <QDialog>
#include <QMenuBar>
#include <QTableWidget>

#include "chart/qt/chart_widget.h"

namespace kalven6 {

class KeysDialog : public QDialog {
  Q_OBJECT
 public:
  KeysDialog(const QMenuBar& menus, const ChartWidget& chart, QWidget* parent = nullptr);

  QTableWidget* KeysTable1 = nullptr;  // columns: key, what it does, where it works
};

}  // namespace kalven6
