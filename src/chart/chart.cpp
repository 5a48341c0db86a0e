/*
 * Connects the store to the view: the follower captures this chart, which is why a chart cannot be
 * copied or moved.
 */
#include "chart/chart.h"

#include "chart/time_window.h"

namespace kalven6 {

Chart::Chart(SampleCount& count) : store_(count) {
  store_.setFollower([this](int32_t n) { FollowNewest(*this, n); });
}

size_t Chart::longestVisibleCount() const {
  size_t longest = 0;
  for (int p = 0; p < kSeriesCount; ++p)
    if (view_.visible(p) && store_.series(p).count() > longest) longest = store_.series(p).count();
  return longest;
}

}  // namespace kalven6
