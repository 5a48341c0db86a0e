/*
 * Advances the bottom axis by one tick's worth of samples, puts the cursor in the window's middle
 * and sends the acceleration there to the orientation sink, if there is one. The caller supplies
 * the timing, and playback ends on the tick that finds the window already past the data.
 */
#include "chart/playback.h"

#include <algorithm>

#include "base/orientation_sink.h"

namespace kalven6 {

double PlaybackStepSamples(const Chart& chart) {
  const double step = double(kPlaybackStep) * chart.view().playbackSpeed();
  const double room = chart.store().sampleCount() - chart.view().bottom().max;
  // At 10x the step is 20; with 7 samples left it becomes 7. With none left it is still 2, so the
  // edge passes the end and the next tick can stop.
  if (step > kPlaybackStep && room < step) return std::max(double(kPlaybackStep), room);
  return step;
}

void TogglePlayback(Chart& chart) {
  chart.view().setPlaying(!chart.view().playing());
  chart.view().setCursorFollowsMouse(!chart.view().playing());
}

const char* PlaybackCaption(const Chart& chart) {
  return chart.view().playing() ? "Stop" : "Play";
}

PlaybackStepResult PlaybackStep(Chart& chart) {
  PlaybackStepResult result;
  if (chart.store().sampleCount() < chart.view().bottom().max) {
    if (chart.view().playing()) TogglePlayback(chart);
    result.stopped = true;
    return result;
  }
  const double step = PlaybackStepSamples(chart);
  chart.view().setBottom({chart.view().bottom().min + step, chart.view().bottom().max + step});
  chart.view().moveCursor(chart.view().bottom().min + chart.view().windowPoints() / 2,
                          kPlaybackCursorY);
  const int64_t x = int64_t(chart.view().cursor().XValue);
  // This check makes the dereferences below valid. The window and the cursor have already moved
  // when it fails, and the first short series in this order is the one reported.
  for (int p : {PosSeries2, PosSeries4, PosSeries3}) {
    if (!YValueAt(chart.store(), p, x)) {
      result.error = OutOfRangeText(x, chart.store().series(p).count());
      return result;
    }
  }
  if (OrientationSink* sink = chart.orientationSink()) {
    const double ax = *YValueAt(chart.store(), PosSeries2, x) - SeriesOffset;
    const double ay = *YValueAt(chart.store(), PosSeries3, x) - SeriesOffset;
    const double az = *YValueAt(chart.store(), PosSeries4, x) - SeriesOffset;
    sink->SetArrowDirection(float(ax), float(-az), float(ay));
  }
  return result;
}

}  // namespace kalven6
