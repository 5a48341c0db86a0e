// The stacked view of the chart: one ChartWidget per pane of kPaneTable, top to bottom in a
// splitter the operator can drag. Every pane works on the same chart, so they share its time
// window, cursor, zoom, paging and playback; only their left axes differ. A pane none of whose
// series is visible folds away, and the lowest pane shown carries the time texts.
#pragma once

#include <QSplitter>
#include <array>

#include "chart/chart.h"
#include "chart/qt/chart_widget.h"
#include "chart/stacked_panes.h"

namespace kalven6 {

class StackedChart : public QSplitter {
  Q_OBJECT
 public:
  StackedChart(Chart& chart, QWidget* parent = nullptr);

  ChartWidget* pane(int index) const { return panes_[size_t(index)]; }

  // Folds and unfolds the panes by the series shown, then brings each shown pane up to date (and
  // repaints them all when the cursor moved); call at display pace.
  void refresh();

 private:
  Chart& chart_;
  std::array<ChartWidget*, kPaneCount> panes_{};
  // The cursor time the panes last showed: the mouse in one pane moves it in all.
  double cursorShown_ = 0.0;
};

}  // namespace kalven6
