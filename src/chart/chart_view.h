// How the chart is shown, apart from its data: the bottom and left axes, the visible zones and the
// time-window choice, per-series visibility and the list selection, the cursor mode, the cross
// cursor and the measuring cursors, paging, playback, the zoom history and whether the window
// follows the newest sample. Window controls feed it through their Qt
// adapters; the names here are the domain's (a comment names the control).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/series_table.h"

namespace kalven6 {

struct AxisRange {
  double min = 0.0;
  double max = 0.0;
  bool operator==(const AxisRange&) const = default;
};

// `RadioGroup2` items in order.
enum class CursorMode : uint8_t { ZoomX, ZoomXY, Move, Scale };

// The two measuring cursors.
enum class MeasureCursor : uint8_t { A, B };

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

// One step of the zoom history: the axes before a drag zoom.
struct ZoomStep {
  AxisRange bottom;
  AxisRange left;
};

// What the chart file keeps of the view.
struct ViewSnapshot {
  std::array<bool, kSeriesCount> visible{};
  AxisRange bottom;
  AxisRange left;
  bool bottomAutomatic = false;  // paging sets the bottom axis
  double cursorX = 0.0;
  double cursorY = 0.0;
};

class ChartView {
 public:
  static constexpr double kLeftAxisStartMax = 65537.0;

  ChartView() { visible_.fill(true); }

  const AxisRange& bottom() const { return bottom_; }
  void setBottom(AxisRange range) { bottom_ = range; }
  const AxisRange& left() const { return left_; }
  void setLeft(AxisRange range) { left_ = range; }

  // `SpinEdit6` "Видимая_зона_1": samples kept left of the newest.
  int32_t keepLeft() const { return keepLeft_; }
  void setKeepLeft(int32_t n) { keepLeft_ = n; }
  // `SpinEdit7` "Видимая_зона_2": free samples right of the newest.
  int32_t freeRight() const { return freeRight_; }
  void setFreeRight(int32_t n) { freeRight_ = n; }
  // `SpinEdit8`: the "Redraw" factor, in 1/10000.
  int32_t redrawFactor() const { return redrawFactor_; }
  void setRedrawFactor(int32_t f) { redrawFactor_ = f; }
  // `SpinEdit12`: the "Redraw" offset.
  int32_t redrawOffset() const { return redrawOffset_; }
  void setRedrawOffset(int32_t o) { redrawOffset_ = o; }
  // `RadioGroup1`: the chosen time-window preset ("30c." at start).
  int windowChoice() const { return windowChoice_; }
  void setWindowChoice(int index) { windowChoice_ = index; }
  // The visible window and page length in samples.
  int32_t windowPoints() const { return windowPoints_; }
  void setWindowPoints(int32_t n) { windowPoints_ = n; }

  CursorMode mode() const { return mode_; }
  void setMode(CursorMode mode) { mode_ = mode; }

  // The series' check boxes in `ChartListBox1`.
  bool visible(int position) const { return visible_[position]; }
  void setVisible(int position, bool on) { visible_[position] = on; }
  const std::array<bool, kSeriesCount>& visibility() const { return visible_; }
  // `ChartListBox1` selection.
  std::optional<int> selected() const { return selected_; }
  void setSelected(std::optional<int> position) { selected_ = position; }

  const ChartCursor& cursor() const { return cursor_; }
  void moveCursor(double x, double y) {
    cursor_.XValue = x;
    cursor_.YValue = y;
  }
  void setCursorFollowsMouse(bool follows) { cursor_.followsMouse = follows; }
  // The measuring cursors, at a sample each; unset until placed.
  std::optional<int64_t> measureCursor(MeasureCursor which) const {
    return measure_[size_t(which)];
  }
  void setMeasureCursor(MeasureCursor which, std::optional<int64_t> sample) {
    measure_[size_t(which)] = sample;
  }
  // While paused, live samples keep arriving but the window stays where it is.
  bool followPaused() const { return followPaused_; }
  void setFollowPaused(bool paused) { followPaused_ = paused; }
  // The cursor's Y at the last mouse press on the chart.
  int32_t cursorYAtPress() const { return cursorYAtPress_; }
  void setCursorYAtPress(int32_t y) { cursorYAtPress_ = y; }

  const PagingState& paging() const { return paging_; }
  void setPaging(const PagingState& paging) { paging_ = paging; }
  void setPage(int32_t page) { paging_.page = page; }

  // `Timer3` runs.
  bool playing() const { return playing_; }
  void setPlaying(bool playing) { playing_ = playing; }
  // Playback speed as a multiple of the recording rate (1 at start).
  int32_t playbackSpeed() const { return playbackSpeed_; }
  void setPlaybackSpeed(int32_t speed) { playbackSpeed_ = speed; }

  const std::vector<ZoomStep>& zoomHistory() const { return zoomHistory_; }
  void pushZoom(const ZoomStep& step) { zoomHistory_.push_back(step); }
  // Restores the axes of the newest step and forgets it; false when there is none.
  bool popZoom();
  void clearZoomHistory() { zoomHistory_.clear(); }

  ViewSnapshot snapshot() const;

 private:
  AxisRange bottom_{0.0, 10.0};
  AxisRange left_{0.0, kLeftAxisStartMax};
  int32_t keepLeft_ = 360;
  int32_t freeRight_ = 120;
  int32_t redrawFactor_ = 0;
  int32_t redrawOffset_ = 0;
  int windowChoice_ = 1;
  int32_t windowPoints_ = 480;
  CursorMode mode_ = CursorMode::ZoomX;
  std::array<bool, kSeriesCount> visible_{};
  std::optional<int> selected_;
  ChartCursor cursor_;
  std::array<std::optional<int64_t>, 2> measure_;
  bool followPaused_ = false;
  int32_t cursorYAtPress_ = 0;
  PagingState paging_;
  bool playing_ = false;
  int32_t playbackSpeed_ = 1;
  std::vector<ZoomStep> zoomHistory_;
};

}  // namespace kalven6
