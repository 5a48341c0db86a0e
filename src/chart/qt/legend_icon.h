// The series list's legend: beside each visibility box, a small picture of how the series is
// drawn, so a line on the chart can be told from its entry. A line is a stroke of its colour and
// width; an area a translucent block of its colour; stairs a translucent step.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

#include "base/series_table.h"
#include "chart/qt/chart_colours.h"

class QPainter;

namespace kalven6 {

inline constexpr int kLegendIconWidth = 24;
inline constexpr int kLegendIconHeight = 12;

// On the chart's background in `colours`, the series as the chart draws it there.
QIcon LegendIcon(const SeriesDef& def, const ChartColours& colours = LightChartColours());
// The same picture drawn into `box` (its frame included) on any painter, at the painter's scale:
// the printed legend draws its entries with it.
void PaintLegendPicture(QPainter& p, const QRect& box, const SeriesDef& def,
                        const ChartColours& colours = LightChartColours());
// The kind and colour in words, for assistive tools: "line, red, 1 px".
QString LegendDescription(const SeriesDef& def);

}  // namespace kalven6
