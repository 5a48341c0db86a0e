/*
 * Restores earlier axes newest first, and copies out the view state to be saved.
 */
#include "chart/chart_view.h"

namespace kalven6 {

bool ChartView::popZoom() {
  if (zoomHistory_.empty()) return false;
  bottom_ = zoomHistory_.back().bottom;
  left_ = zoomHistory_.back().left;
  zoomHistory_.pop_back();
  return true;
}

ViewSnapshot ChartView::snapshot() const {
  // Positional: the order must match ViewSnapshot's members.
  return {visible_, bottom_, left_, paging_.on, cursor_.XValue, cursor_.YValue};
}

}  // namespace kalven6
