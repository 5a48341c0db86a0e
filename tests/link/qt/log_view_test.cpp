// The log lists offscreen: what they show after lines come and go under the stores' rules, and what
// a refresh costs in rows drawn: a new line at the bottom of a full view draws that row only.
#include "link/qt/log_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <string>

#include "support/qt/event_counter.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

std::string Line(int n) {
  return "line " + std::to_string(n);
}

// Brings the view up to its store and lets it draw.
void Refresh(LogView& view) {
  view.refresh();
  QApplication::processEvents();
}

void Show(LogView& view, QSize size) {
  view.resize(size);
  view.show();
  Refresh(view);
}

TEST(LogView, EachRefreshDrawsOnlyTheRowsThatChanged) {
  testing::TestApplication();
  const struct {
    const char* what;
    LogStore::Overflow overflow;
    size_t limit;
    int before;  // lines added before the view is shown
    int added;   // lines added before the refresh
    int shown;   // lines the view holds afterwards
    int maxRowsDrawn;
  } cases[] = {
      {"one line below a full view", LogStore::Overflow::DropOldest, 20000, 300, 1, 301, 2},
      {"three lines at once", LogStore::Overflow::DropOldest, 20000, 300, 3, 303, 4},
      {"the oldest line makes room", LogStore::Overflow::DropOldest, 300, 300, 1, 300, 2},
      {"a view not yet full", LogStore::Overflow::DropOldest, 20000, 2, 1, 3, 2},
      // The IN log past 1000 lines: emptied, then the new line alone.
      {"the IN log emptied", LogStore::Overflow::ClearAll, 1000, 1001, 1, 1, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogStore store(c.limit, c.overflow);
    int n = 0;
    for (; n < c.before; ++n) store.add(Line(n));
    LogView view(store);
    Show(view, QSize(400, 300));
    const int64_t drawnBefore = view.rowsDrawn();
    for (int i = 0; i < c.added; ++i, ++n) store.add(Line(n));
    Refresh(view);
    EXPECT_LE(view.rowsDrawn() - drawnBefore, c.maxRowsDrawn);
    EXPECT_GE(view.rowsDrawn() - drawnBefore, 1);
    ASSERT_EQ(view.lineCount(), c.shown);
    EXPECT_EQ(view.lineText(c.shown - 1).toStdString(), Line(n - 1));
    EXPECT_EQ(view.lineText(0).toStdString(), Line(n - c.shown));
    // The newest line is in view: at the bottom of a full view, below the others otherwise.
    const int rows = view.viewport()->height() / view.fontMetrics().height();
    EXPECT_EQ(view.topLine(), store.removed() + uint64_t(std::max(0, c.shown - rows)));
  }
}

// A view brought along refresh by refresh ends where a view made afresh over the same lines
// starts: the same top line, bars and drawing.
TEST(LogView, AfterManyRefreshesShowsWhatAFreshViewShows) {
  testing::TestApplication();
  LogStore store(120, LogStore::Overflow::DropOldest);
  LogView view(store);
  Show(view, QSize(300, 200));
  int n = 0;
  for (int step : {1, 2, 5, 1, 30, 1, 100, 3}) {
    for (int i = 0; i < step; ++i, ++n) store.add(Line(n) + std::string(size_t(n % 7), '*'));
    Refresh(view);
  }
  LogView fresh(store);
  Show(fresh, view.size());
  EXPECT_EQ(view.topLine(), fresh.topLine());
  EXPECT_EQ(view.viewport()->size(), fresh.viewport()->size());
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), fresh.horizontalScrollBar()->maximum());
  EXPECT_EQ(view.viewport()->grab().toImage(), fresh.viewport()->grab().toImage());
}

// The status log makes room by dropping its oldest frequent line, which may sit below rarer ones:
// the lines behind it move up while the rarer ones stay, so no copy of pixels can follow; the view
// draws every row again.
TEST(LogView, AFrequentLineLeavingFromTheMiddleRedrawsTheView) {
  testing::TestApplication();
  LogStore store(12, LogStore::Overflow::DropOldest);
  for (int n = 0; n < 3; ++n) store.add("event " + Line(n));
  for (int n = 3; n < 12; ++n) store.add("Ostatok RX: " + Line(n), LogStore::Kind::Frequent);
  LogView view(store);
  Show(view, QSize(300, 400));
  const int64_t drawnBefore = view.rowsDrawn();
  store.add("Ostatok RX: " + Line(12), LogStore::Kind::Frequent);
  Refresh(view);
  ASSERT_EQ(view.lineText(0).toStdString(), "event line 0");
  ASSERT_EQ(view.lineText(3).toStdString(), "Ostatok RX: line 4");
  EXPECT_GE(view.rowsDrawn() - drawnBefore, view.lineCount());
}

TEST(LogView, NothingNewDrawsNothing) {
  testing::TestApplication();
  LogStore store(20000, LogStore::Overflow::DropOldest);
  for (int n = 0; n < 50; ++n) store.add(Line(n));
  LogView view(store);
  Show(view, QSize(400, 300));
  const int64_t drawn = view.rowsDrawn();
  Refresh(view);
  EXPECT_EQ(view.rowsDrawn(), drawn);
}

// A growing log moves its vertical bar only: the sideways bar is not laid out and painted again
// (nor the window behind it). The bars still come when the lines need them.
TEST(LogView, GrowingLogLeavesItsSidewaysBarAlone) {
  testing::TestApplication();
  LogStore store(20000, LogStore::Overflow::DropOldest);
  store.add("short");
  LogView view(store);
  Show(view, QSize(200, 150));
  EXPECT_FALSE(view.verticalScrollBar()->isVisible());
  EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
  int n = 0;
  for (; n < 30; ++n) store.add(std::string(60, 'w') + Line(n));
  Refresh(view);
  ASSERT_TRUE(view.verticalScrollBar()->isVisible());
  ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
  store.add(Line(n++));
  Refresh(view);  // the bars' first painting

  const testing::EventCounter sideways(view.horizontalScrollBar(), QEvent::Paint),
      upDown(view.verticalScrollBar(), QEvent::Paint);
  for (int i = 0; i < 5; ++i, ++n) {
    store.add(Line(n));
    Refresh(view);
  }
  EXPECT_EQ(sideways.count(), 0);
  EXPECT_GE(upDown.count(), 1);
  EXPECT_EQ(view.lineText(view.lineCount() - 1).toStdString(), Line(n - 1));
}

}  // namespace
}  // namespace kalven6
