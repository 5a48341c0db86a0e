// A list of log lines over a LogStore, drawn by itself. It refreshes at the window's display pace,
// not once per line, keeps the newest line in view as each writer asks, and pays for what changed
// only: lines already on screen move by a copy of their pixels, and only the rows that show a line
// they did not show before are drawn.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>

#include "link/log_store.h"

namespace kalven6 {

class LogView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  LogView(const LogStore& store, QWidget* parent = nullptr);

  // Brings the view up to the store: scrolls to the newest line when lines came or went.
  void refresh();

  // What the view shows: the lines of the store as of the last refresh.
  int lineCount() const { return int(shownAdded_ - shownRemoved_); }
  QString lineText(int row) const;
  // The number (see LogStore) of the top line in view.
  uint64_t topLine() const { return top_; }
  // Rows drawn since the view was made: what refreshing costs.
  int64_t rowsDrawn() const { return rowsDrawn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int rowsInView() const;
  int lineHeight() const;
  void updateScrollBars();
  void showNewest(uint64_t removedBefore, uint64_t addedBefore);
  // Shows line `top` at the top, moving what stays on screen by copying pixels.
  void moveTo(uint64_t top, uint64_t removedBefore, uint64_t addedBefore);

  const LogStore& store_;
  uint64_t shownRemoved_ = 0;
  uint64_t shownAdded_ = 0;
  uint64_t shownRearranged_ = 0;
  uint64_t top_ = 0;
  int widestChars_ = 0;
  int64_t rowsDrawn_ = 0;
  bool settingBars_ = false;  // the bars follow the view, not the other way round
};

}  // namespace kalven6
