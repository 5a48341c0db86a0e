// The chart's data and view state without a window: the sixteen series in list order, the bottom
// and left axes, the window settings, visibility and selection of the list box, the cursor, paging
// and playback. It is the station's SeriesSink: live samples are appended here and kept in view.
// The operations on it live in time_window.h, chart_commands.h, interaction.h, cursor_readout.h,
// paging.h, playback.h and scroll_bar.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/sample_count.h"
#include "base/series_sink.h"
#include "base/series_table.h"
#include "chart/chart_series.h"

namespace kalven6 {

class OrientationSink;

struct AxisRange {
  double min = 0.0;
  double max = 0.0;
  bool operator==(const AxisRange&) const = default;
};

// `RadioGroup2` items in order.
enum class CursorMode : uint8_t { ZoomX, ZoomXY, Move, Scale };

// `ChartTool1`: the cross cursor, in axis units. It follows the mouse except during playback.
struct ChartCursor {
  double XValue = 0.0;
  double YValue = 0.0;
  bool followsMouse = true;
};

struct PagingState {
  bool on = false;            // `N5` check mark
  int32_t pointsPerPage = 0;  // 0: no paging
  int32_t page = 1;           // 1-based
  int32_t SavedWindowStart = 0;
};

// What the chart editor changes per series, and the chart file keeps; starts as the table row.
struct SeriesStyle {
  std::string title;
  uint8_t r = 0, g = 0, b = 0;
  uint8_t lineWidth = 1;  // 0 for area series (no outline)
  bool operator==(const SeriesStyle&) const = default;
};
SeriesStyle DefaultSeriesStyle(int position);

// A break in the frame sequence ("SyncError" line): frames were lost just before point `sample`.
struct ChartGap {
  int64_t sample = 0;
  std::string text;
  bool operator==(const ChartGap&) const = default;
};

// The view state the chart commands share. `GlobalDataLen` is the recording's sample count, shared
// with whoever appends samples; the rest belongs to the chart.
struct ChartState {
  int32_t& GlobalDataLen;
  int32_t CursorYAtPress = 0;  // cursor Y stored at the last mouse press on the chart
  int32_t WindowPoints = 480;  // visible window and page length in samples
};

// One step of the zoom history: the axes before a drag zoom.
struct ZoomStep {
  AxisRange bottom;
  AxisRange left;
};

class Chart : public SeriesSink {
 public:
  static constexpr double kLeftAxisStartMax = 65537.0;

  explicit Chart(SampleCount& count) : state_{count.GlobalDataLen} {}

  ChartState& state() { return state_; }
  const ChartState& state() const { return state_; }

  const ChartSeries& series(int position) const { return series_[position]; }
  // Write access; every change through it counts as a data change for the painter.
  ChartSeries& editSeries(int position) {
    ++dataRevision_;
    ++editRevision_;
    return series_[position];
  }
  // Changes whenever stored points change, so a view repaints only then.
  uint64_t dataRevision() const { return dataRevision_; }
  // Changes when stored points change other than by AppendSample (rewrites, clears, fills) and
  // when a series' style changes: a view that saw only appends since it last drew may draw just
  // the new points.
  uint64_t editRevision() const { return editRevision_; }

  // Longest point count among the visible series (0 when none is visible).
  size_t longestVisibleCount() const;

  // Arrow direction for the cursor read-out and playback; may stay unset.
  void setOrientationSink(OrientationSink* sink) { orientation_ = sink; }
  OrientationSink* orientationSink() const { return orientation_; }

  // SeriesSink: one live sample (Series16 carries the time label), the keep-in-view rule and the
  // breaks in the frame sequence.
  void AppendSample(const SampleValues& values, int32_t labelMsOfDay) override;
  void FollowNewest(int32_t n) override;
  // A break in the frame sequence, kept in `gaps` with its status line.
  void NoteGap(const FrameGap& gap) override;

  // Empties all sixteen series and forgets the gaps (start-up).
  void ClearAllSeries();

  const SeriesStyle& style(int position) const { return styles_[position]; }
  // Counts as an edit, so a view draws the whole chart again.
  void setStyle(int position, SeriesStyle style);
  // The table row of a series with this chart's title, colour and width, for drawing. The title
  // points into the chart and lives until the next setStyle of that series.
  SeriesDef seriesDef(int position) const;

  AxisRange bottom{0.0, 10.0};
  AxisRange left{0.0, kLeftAxisStartMax};
  int32_t SpinEdit6 = 360;  // "Видимая_зона_1": samples kept left of the newest
  int32_t SpinEdit7 = 120;  // "Видимая_зона_2": free samples right of the newest
  int32_t SpinEdit8 = 0;    // Redraw factor, in 1/10000
  int32_t SpinEdit12 = 0;   // Redraw offset
  int RadioGroup1 = 1;      // "30c."
  CursorMode mode = CursorMode::ZoomX;
  std::array<bool, kSeriesCount> visible = make_visible();
  std::optional<int> selected;  // `ChartListBox1` selection
  ChartCursor cursor;
  PagingState paging;
  bool playing = false;  // `Timer3` runs
  std::vector<ZoomStep> zoomHistory;
  std::vector<ChartGap> gaps;  // in sample order

 private:
  static constexpr std::array<bool, kSeriesCount> make_visible() {
    std::array<bool, kSeriesCount> v{};
    v.fill(true);
    return v;
  }
  static std::array<SeriesStyle, kSeriesCount> DefaultStyles();

  ChartState state_;
  std::array<ChartSeries, kSeriesCount> series_;
  std::array<SeriesStyle, kSeriesCount> styles_ = DefaultStyles();
  uint64_t dataRevision_ = 0;
  uint64_t editRevision_ = 0;
  OrientationSink* orientation_ = nullptr;
};

// Bounds-tested read of point i of the series at `position`: nullopt when 0 <= i < count fails.
std::optional<double> YValueAt(const Chart& chart, int position, int64_t i);
// The operator's words for a failed read or write.
std::string OutOfRangeText(int64_t i, size_t count);

}  // namespace kalven6
