// Printing the chart ("Печать"): the current window of the chart with its axes and visible
// series, a heading with the window's sample range, and the list of visible series with their
// colours, on a page with margins of 15, 16, 15 and 16 mm (left, top, right, bottom).
#pragma once

#include <QMarginsF>

#include "chart/chart.h"

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace kalven6 {

inline const QMarginsF kChartPrintMarginsMm{15, 16, 15, 16};

// Sets the printer's margins and draws the chart on one page. False when the printer cannot
// start (for example an unwritable PDF file).
bool PrintChart(QPrinter& printer, const Chart& chart);

// A print preview dialog for the chart (landscape); its print button prints through PrintChart.
// Show it with exec(); it deletes itself when closed.
QPrintPreviewDialog* NewChartPrintPreview(const Chart& chart, QWidget* parent);

}  // namespace kalven6
