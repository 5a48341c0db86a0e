// Printing the chart ("Печать"): a heading with the station's name and the window as samples and
// as times, the current window of the chart with its axes and visible series, and the legend of
// the visible series, each entry drawn as its series is, on a page with margins of 15, 16, 15 and
// 16 mm (left, top, right, bottom).
#pragma once

#include <QMarginsF>
#include <QSize>
#include <QString>

#include "chart/chart.h"

class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace kalven6 {

inline const QMarginsF kChartPrintMarginsMm{15, 16, 15, 16};

// "<station> — samples a .. b (time of a .. time of b)"; the times are the bottom axis' texts at
// the window's ends (projected past the newest point), left out when the axis shows no times.
QString ChartPrintHeading(const Chart& chart);

// Draws the page (heading, chart, legend) on `p`, whose drawing area is `size` logical pixels.
void PaintChartPage(QPainter& p, const QSize& size, const Chart& chart);

// Sets the printer's margins and draws the chart on one page. False when the printer cannot
// start (for example an unwritable PDF file).
bool PrintChart(QPrinter& printer, const Chart& chart);

// The preview's size on a screen of `available` size: large enough to show a landscape page
// whole and readable, never larger than the screen.
QSize ChartPrintPreviewSize(const QSize& available);

// A print preview dialog for the chart (landscape, the whole page in view); its print button
// prints through PrintChart. Show it with exec(); it deletes itself when closed.
QPrintPreviewDialog* NewChartPrintPreview(const Chart& chart, QWidget* parent);

}  // namespace kalven6
