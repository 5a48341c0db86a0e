// Paints a scored night as a hypnogram: wake, REM and sleep as three bands one under another (wake
// on top, sleep at the foot), each in its own shade, with the sleep period bracketed. Shared by
// the night overview under the chart and the night report's pictures. However many epochs there
// are, each pixel column draws the state most of its epochs hold (epochs without samples count for
// none; a column of none is left blank), so painting costs the same for an hour or a week.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>

#include "signal/night_scoring.h"

class QPainter;

namespace kalven6 {

// Paints epochs [firstEpoch, endEpoch) of `score` across `area` with `painter` (a widget, an image
// or a PDF page). Blank epochs keep what lies under `area`. The sleep period's bracket (a line
// along the top with ticks down at its bounds) is drawn in the painter's pen colour, so the caller
// sets one that reads on its background.
void PaintHypnogram(QPainter& painter, const QRectF& area, const NightScore& score,
                    int64_t firstEpoch, int64_t endEpoch);

// The row's caption ("Сон"), translated, short enough for the overview's column of strip names.
QString HypnogramCaption();

// The shade of a state (transparent for None): Okabe-Ito colours that differ in lightness too, so
// they stay apart for colour-blind eyes and on the light and the dark background alike.
QColor HypnogramColour(EpochState state);

// The band of `area` a state is drawn in (empty for None); the bracket takes the strip above the
// bands.
QRectF HypnogramBand(const QRectF& area, EpochState state);

// The state drawn in a column holding epochs [firstEpoch, endEpoch): the one most of them hold
// (ties go to the rarer REM, then to wake), None when none holds a state.
EpochState DominantState(const NightScore& score, int64_t firstEpoch, int64_t endEpoch);

}  // namespace kalven6
