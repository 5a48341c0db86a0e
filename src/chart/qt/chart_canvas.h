// The chart's pixels kept between frames, brought up to date with as little drawing as the change
// allows: nothing when nothing shown changed (a mark added, edited or removed redraws it all); when
// samples were only appended to a view that did not move, the pixel columns from the previous
// newest point to the new one (and the bottom axis when a tick text changed); anything else redraws
// the whole chart. Whatever was drawn, the image is the one a whole drawing would give.
#pragma once

#include <QImage>
#include <QRegion>
#include <array>
#include <optional>
#include <vector>

#include "chart/chart.h"
#include "chart/qt/chart_painter.h"

namespace kalven6 {

class ChartCanvas {
 public:
  // Brings the image to `size` and the chart's present state; returns the part that changed.
  QRegion sync(const Chart& chart, QSize size);
  // The same for one pane of the stacked view.
  QRegion sync(const Chart& chart, QSize size, const PaneView& pane);
  const QImage& image() const { return image_; }
  // The colours of the next drawings; a change draws the whole chart again.
  void setColours(const ChartColours& colours);
  const ChartColours& colours() const { return *colours_; }

  // How many times anything was drawn, and how many of those drew the whole chart.
  int renderCount() const { return renders_; }
  int fullRenderCount() const { return fullRenders_; }

 private:
  // What the image shows apart from the points; a different view means a whole drawing.
  struct View {
    uint64_t editRevision;
    uint64_t marksRevision;
    AxisRange bottom;
    PaneView pane;
    QSize size;
    bool operator==(const View&) const = default;
  };
  QRect appendedColumns(const Chart& chart, const PaneView& pane, const ChartGeometry& g) const;
  void remember(const Chart& chart, const View& view, std::vector<AxisTick> ticks);

  QImage image_;
  const ChartColours* colours_ = &LightChartColours();
  std::optional<View> view_;
  std::array<size_t, kSeriesCount> counts_{};
  std::vector<AxisTick> ticks_;
  int renders_ = 0;
  int fullRenders_ = 0;
};

}  // namespace kalven6
