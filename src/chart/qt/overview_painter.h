// Paints a night's epochs as strips one under another, time running left to right: movement,
// REM indicator, position, gaps and sustained inactivity, with the marks as ticks across them.
// Shared by the night overview under the chart and the night report's pictures. However many
// epochs there are, each pixel column draws the epochs under it summed up (the most movement, the
// highest REM mean, the most common position, any gap, mostly inactive), so painting costs the
// same for an hour or a week.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "chart/qt/chart_colours.h"
#include "signal/night_epochs.h"

class QFontMetricsF;
class QPainter;

namespace kalven6 {

enum class OverviewStrip : uint8_t { Movement, Rem, Position, Gaps, Inactivity };
inline constexpr int kOverviewStripCount = 5;

struct OverviewPicture {
  const NightEpochs* epochs = nullptr;
  int64_t firstEpoch = 0;  // epochs [firstEpoch, endEpoch) span the area's width
  int64_t endEpoch = 0;
  std::vector<int64_t> markEpochs;  // the epoch of each mark
  double remFull = 0.0;    // the REM mean shown at full scale (0: RemScaleFull of the range)
  bool stripNames = true;  // each strip's name at its left ("Движение" ...)
  std::array<QString, kPositionCount> positionNames;  // empty: the codes "+X" ...
  const ChartColours* colours = nullptr;              // background, frame, text (light if none)
};

// Strip names in strip order, translated.
QString OverviewStripName(OverviewStrip strip);

// Paints `picture` into `area` with `painter` (a widget, an image or a PDF page). A run of one
// position wide enough for its name carries it; marks are ticks across all strips.
void PaintOverview(QPainter& painter, const QRectF& area, const OverviewPicture& picture);

// Where PaintOverview puts the epochs in `area` (right of the strip names, measured with `metrics`
// of the painter's font): epoch e starts at left + (e - firstEpoch) * width / (endEpoch -
// firstEpoch).
QRectF OverviewEpochsArea(const QRectF& area, const OverviewPicture& picture,
                          const QFontMetricsF& metrics);
// The band of `area` a strip takes (strips share the height equally).
QRectF OverviewStripArea(const QRectF& area, OverviewStrip strip);

// The colour a position is drawn in (distinct for the six; for a legend).
QColor OverviewPositionColour(BodyPosition position);

}  // namespace kalven6
