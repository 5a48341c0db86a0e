// Printing the chart ("Печать"): a heading with the station's name and the window as samples and
// as times, the current window of the chart with its axes and visible series (in the stacked
// view, its panes one above the other, each with its own axis and title), and the legend of the
// visible series, each entry drawn as its series is, on a page with margins of 15, 16, 15 and
// 16 mm (left, top, right, bottom).
#pragma once

#include <QMarginsF>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "chart/chart.h"
#include "chart/stacked_panes.h"

class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace kalven6 {

inline const QMarginsF kChartPrintMarginsMm{15, 16, 15, 16};

// "<station> — samples a .. b (time of a .. time of b)"; the times are the bottom axis' texts at
// the window's ends (projected past the newest point), left out when the axis shows no times.
QString ChartPrintHeading(const Chart& chart);

// Where the chart goes on a page of `size` logical pixels: below the heading, above the legend.
QRect ChartPrintPlot(const QSize& size, const Chart& chart);

// One pane of the stacked view on paper: which, what it shows and where.
struct PrintedPane {
  int index;  // in kPaneTable
  PaneView view;
  QRect rect;
};

// The shown panes of the stacked view within `plot`, top to bottom, heights by their shares; the
// lowest carries the time texts.
std::vector<PrintedPane> StackedPrintPanes(const Chart& chart, const QRect& plot);

// Draws the page (heading, chart, legend) on `p`, whose drawing area is `size` logical pixels;
// `stacked`: the chart as the stacked view's panes.
void PaintChartPage(QPainter& p, const QSize& size, const Chart& chart, bool stacked = false);

// Sets the printer's margins and draws the chart on one page. False when the printer cannot
// start (for example an unwritable PDF file).
bool PrintChart(QPrinter& printer, const Chart& chart, bool stacked = false);

// The preview's size on a screen of `available` size: large enough to show a landscape page
// whole and readable, never larger than the screen.
QSize ChartPrintPreviewSize(const QSize& available);

// A print preview dialog for the chart (landscape, the whole page in view); its print button
// prints through PrintChart. Show it with exec(); it deletes itself when closed.
QPrintPreviewDialog* NewChartPrintPreview(const Chart& chart, bool stacked, QWidget* parent);

}  // namespace kalven6
