// The colours the chart is drawn in besides its series': the light set (the station's own, white)
// and the dark set for a dark room. A chart takes the set that suits its window's palette, so it
// follows the application's theme; a series colour that would vanish on the dark background is
// lightened until it reads.
#pragma once

#include <QColor>
#include <QPalette>

namespace kalven6 {

struct ChartColours {
  QColor background, frame, grid, text, cursor, zoom;
  QColor legendFrame;  // around each entry's picture in the series list
  // Least contrast of a series against the background; 0 keeps the series' own colours.
  double seriesContrast = 0.0;
  QColor mark;  // the operator's marks: their lines and texts
  // The band behind the samples taken while the filters settled after a start.
  QColor settling;
};

const ChartColours& LightChartColours();
const ChartColours& DarkChartColours();
// The dark set when the palette's base (where content is shown) is dark, else the light set.
const ChartColours& ChartColoursFor(const QPalette& palette);

// The contrast ratio of two colours (1 to 21), from their relative luminance, alpha ignored.
double ContrastRatio(const QColor& a, const QColor& b);
// `colour` as drawn on `colours`: lightened in steps until it reaches `seriesContrast` against the
// background (alpha kept).
QColor ReadableOn(const QColor& colour, const ChartColours& colours);

}  // namespace kalven6
