// Below the chart: the date and time of the cross cursor and of the measuring cursors A and B,
// the time between A and B, and beside them a table of every visible series' value at the cross
// cursor, at A, at B and B − A. It follows the core at display pace (refresh()), rewriting only
// what changed.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <optional>

#include "chart/chart.h"
#include "chart/measurement.h"

namespace kalven6 {

class MeasurePanel : public QWidget {
  Q_OBJECT
 public:
  MeasurePanel(const Chart& chart, QWidget* parent = nullptr);

  // Brings the texts up to date while the panel is shown.
  void refresh();

  QLabel* CursorTime = nullptr;
  QLabel* ATime = nullptr;
  QLabel* BTime = nullptr;
  QLabel* DeltaT = nullptr;
  QTableWidget* MeasureTable1 = nullptr;

  // The table's columns.
  enum Column { AtCursor, AtA, AtB, Difference };

 private:
  void show(const Measurement& m);

  const Chart& chart_;
  // What the texts were last made from.
  struct Shown {
    Measurement measurement;
    uint64_t dataRevision;
    uint64_t editRevision;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace kalven6
