/*
 * Stacks one ChartWidget per pane of a shared chart in a vertical splitter and keeps them in step.
 * The constructor builds the panes with their stretch shares, then runs the same refresh() that
 * later calls use to fold panes and bring the shown ones up to date.
 */
#include "chart/qt/stacked_chart.h"

namespace kalven6 {

namespace {

// A pane is never squeezed below this, so its axis keeps a few ticks.
constexpr int kMinPaneHeight = 80;

}  // namespace

StackedChart::StackedChart(Chart& chart, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), chart_(chart) {
  setObjectName(QStringLiteral("StackedChart"));
  setChildrenCollapsible(false);
  setHandleWidth(4);
  for (int i = 0; i < kPaneCount; ++i) {
    auto* pane = new ChartWidget(chart_, this);
    pane->setPane(i);
    pane->setMinimumHeight(kMinPaneHeight);
    addWidget(pane);
    setStretchFactor(i, kPaneTable[size_t(i)].share);
    panes_[size_t(i)] = pane;
  }
  refresh();
}

void StackedChart::refresh() {
  int lowest = -1;
  for (int i = 0; i < kPaneCount; ++i) {
    const bool shown = StackedPane(chart_, i).has_value();
    // isHidden() is the pane's own flag, so the comparison also holds while the splitter itself is
    // not on screen.
    if (panes_[size_t(i)]->isHidden() == shown) panes_[size_t(i)]->setVisible(shown);
    if (shown) lowest = i;
  }
  const double cursor = chart_.view().cursor().XValue;
  const bool cursorMoved = cursor != cursorShown_;
  cursorShown_ = cursor;
  for (int i = 0; i < kPaneCount; ++i) {
    ChartWidget* pane = panes_[size_t(i)];
    pane->setTimeTexts(i == lowest);
    if (pane->isHidden()) continue;
    pane->refresh();
    if (cursorMoved) pane->update();
  }
}

}  // namespace kalven6
