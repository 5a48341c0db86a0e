// The chart without a window: its data (SeriesStore) and how it is shown (ChartView), kept apart
// so that each is changed only through its own operations. The commands that need both take the
// chart: time_window.h, chart_commands.h, interaction.h, cursor_readout.h, paging.h, playback.h
// and scroll_bar.h. The store is the station's SeriesSink; live samples keep the view following
// the newest through it.
#pragma once

#include <cstddef>

#include "base/sample_count.h"
#include "chart/chart_view.h"
#include "chart/series_store.h"
#include "chart/undo_history.h"

namespace kalven6 {

class OrientationSink;

class Chart {
 public:
  explicit Chart(SampleCount& count);
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  SeriesStore& store() { return store_; }
  const SeriesStore& store() const { return store_; }
  ChartView& view() { return view_; }
  const ChartView& view() const { return view_; }
  // Undo and redo of the commands that change series.
  UndoHistory& history() { return history_; }
  const UndoHistory& history() const { return history_; }

  // Longest point count among the visible series (0 when none is visible).
  size_t longestVisibleCount() const;

  // Arrow direction for the cursor read-out and playback; may stay unset.
  void setOrientationSink(OrientationSink* sink) { orientation_ = sink; }
  OrientationSink* orientationSink() const { return orientation_; }

 private:
  SeriesStore store_;
  ChartView view_;
  UndoHistory history_{store_};
  OrientationSink* orientation_ = nullptr;
};

}  // namespace kalven6
