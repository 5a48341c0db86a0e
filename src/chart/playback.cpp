#include "chart/playback.h"

#include "base/orientation_sink.h"

namespace kalven6 {

void TogglePlayback(Chart& chart) {
  chart.playing = !chart.playing;
  chart.cursor.followsMouse = !chart.playing;
}

const char* PlaybackCaption(const Chart& chart) {
  return chart.playing ? "Stop" : "Play";
}

PlaybackStepResult PlaybackStep(Chart& chart) {
  PlaybackStepResult result;
  if (chart.state().GlobalDataLen < chart.bottom.max) {
    if (chart.playing) TogglePlayback(chart);
    result.stopped = true;
    return result;
  }
  chart.bottom = {chart.bottom.min + kPlaybackStep, chart.bottom.max + kPlaybackStep};
  chart.cursor.XValue = chart.bottom.min + chart.state().WindowPoints / 2;
  chart.cursor.YValue = kPlaybackCursorY;
  const int64_t x = int64_t(chart.cursor.XValue);
  for (int p : {PosSeries2, PosSeries4, PosSeries3}) {
    if (!YValueAt(chart, p, x)) {
      result.error = OutOfRangeText(x, chart.series(p).count());
      return result;
    }
  }
  if (OrientationSink* sink = chart.orientationSink()) {
    const double ax = *YValueAt(chart, PosSeries2, x) - SeriesOffset;
    const double ay = *YValueAt(chart, PosSeries3, x) - SeriesOffset;
    const double az = *YValueAt(chart, PosSeries4, x) - SeriesOffset;
    sink->SetArrowDirection(float(ax), float(-az), float(ay));
  }
  return result;
}

}  // namespace kalven6
