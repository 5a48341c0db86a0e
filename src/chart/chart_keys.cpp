/*
 * Carries out the keyboard commands on the time window. Run picks the action; steps and page moves
 * end in ShowFrom, which keeps the start within the data, or in NavigatePage while paging is on.
 * Afterwards RunChartCommand decides, for commands that move the window, whether live data may go
 * on pulling it along.
 */
#include "chart/chart_keys.h"

#include <algorithm>

#include "chart/interaction.h"
#include "chart/paging.h"
#include "chart/time_window.h"
#include "signal/night_epochs.h"

namespace kalven6 {

namespace {

double Span(const Chart& chart) {
  return chart.view().bottom().max - chart.view().bottom().min;
}

// Shows [first, first + span), with `first` kept within the data (or where it is, when that is
// already beyond the data's bounds).
void ShowFrom(Chart& chart, double first) {
  const double span = Span(chart);
  const double now = chart.view().bottom().min;
  const double lastStart = std::max(double(chart.store().sampleCount()) - span, 0.0);
  // With 1000 samples and a span of 200 the start stays in 0 .. 800. A window already at 900
  // widens the upper bound to 900, so it can move back but not further on. The lower bound never
  // exceeds the upper one, as clamp requires.
  first = std::clamp(first, std::min(0.0, now), std::max(lastStart, now));
  SetTimeWindow(chart, first, first + span);
}

void Step(Chart& chart, double samples) {
  ShowFrom(chart, chart.view().bottom().min + samples);
}

void Zoom(Chart& chart, double factor) {
  const AxisRange window = chart.view().bottom();
  const double span = Span(chart);
  const double wanted = std::max(span * factor, kMinZoomSamples);
  // At the shortest window a further zoom in changes nothing, and returning here keeps an empty
  // step out of the zoom history.
  if (wanted == span) return;
  const double x = chart.view().cursor().XValue;
  const double about = x >= window.min && x <= window.max ? x : window.min + span / 2;
  // Pushed before the window changes, so that leaving the zoom can restore the old ranges.
  chart.view().pushZoom({window, chart.view().left()});
  // The sample under the cursor stays under it.
  const double first = std::max(about - (about - window.min) * (wanted / span), 0.0);
  SetTimeWindow(chart, first, first + wanted);
}

void Page(Chart& chart, PageButton button, double samples) {
  // The meaning of `samples` depends on the button: a start position for First and Last, a signed
  // shift for the others. Paging ignores it.
  if (chart.view().paging().on)
    NavigatePage(chart, button);
  else if (button == PageButton::First || button == PageButton::Last)
    ShowFrom(chart, samples);
  else
    Step(chart, samples);
}

// While a recording streams in, a window the operator moved off the newest sample stays where it
// was put, as Space holds it; one brought back to the newest follows again.
void HoldWhileStreaming(Chart& chart) {
  if (!chart.store().segmentOpen()) return;
  chart.view().setFollowPaused(chart.view().bottom().max < double(chart.store().sampleCount()));
}

bool MovesTheWindow(ChartCommand command) {
  // Pausing must be left out: HoldWhileStreaming sets the same flag and would overwrite the
  // operator's toggle.
  return command != ChartCommand::PauseFollowing && command != ChartCommand::PlaceA &&
         command != ChartCommand::PlaceB && command != ChartCommand::ClearAB;
}

void Run(Chart& chart, ChartCommand command) {
  ChartView& view = chart.view();
  switch (command) {
    case ChartCommand::EpochBack:
      return Step(chart, -double(kEpochSlots));
    case ChartCommand::EpochForward:
      return Step(chart, double(kEpochSlots));
    case ChartCommand::WindowBack:
      return Page(chart, PageButton::Previous, -Span(chart));
    case ChartCommand::WindowForward:
      return Page(chart, PageButton::Next, Span(chart));
    case ChartCommand::ToStart:
      return Page(chart, PageButton::First, 0.0);
    case ChartCommand::ToEnd:
      // The sample count lies past the last allowed start on purpose; ShowFrom pulls it back so
      // the window ends at the newest sample.
      return Page(chart, PageButton::Last, double(chart.store().sampleCount()));
    case ChartCommand::ZoomIn:
      return Zoom(chart, 0.5);
    case ChartCommand::ZoomOut:
      return Zoom(chart, 2.0);
    case ChartCommand::LeaveZoom:
      return LeaveZoom(chart);
    case ChartCommand::PauseFollowing:
      return view.setFollowPaused(!view.followPaused());
    case ChartCommand::PlaceA:
      return view.setMeasureCursor(MeasureCursor::A, CursorSample(chart));
    case ChartCommand::PlaceB:
      return view.setMeasureCursor(MeasureCursor::B, CursorSample(chart));
    case ChartCommand::ClearAB:
      view.setMeasureCursor(MeasureCursor::A, std::nullopt);
      view.setMeasureCursor(MeasureCursor::B, std::nullopt);
      return;
  }
}

}  // namespace

int64_t CursorSample(const Chart& chart) {
  return std::max<int64_t>(int64_t(chart.view().cursor().XValue), 0);
}

void RunChartCommand(Chart& chart, ChartCommand command) {
  Run(chart, command);
  if (MovesTheWindow(command)) HoldWhileStreaming(chart);
}

}  // namespace kalven6
