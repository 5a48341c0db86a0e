#include "link/qt/log_view.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace kalven6 {

namespace {

constexpr int kTextIndent = 3;

// The area shows and hides a bar on its range changes, laying out and repainting both bars (and
// the window behind them) each time; a growing log changes the vertical range on every refresh.
// So the area hears of a range change only when the bar comes or goes.
void SetRange(QScrollBar* bar, int maximum) {
  const bool needed = bar->maximum() > 0;
  const QSignalBlocker quiet(needed == (maximum > 0) ? bar : nullptr);
  bar->setRange(0, maximum);
}

}  // namespace

LogView::LogView(const LogStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setBackgroundRole(QPalette::Base);
  // The operator's scrolling: the bar counts rows of the lines held now.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int row) {
    if (!settingBars_) moveTo(shownRemoved_ + uint64_t(row), shownRemoved_, shownAdded_);
  });
  refresh();
}

int LogView::lineHeight() const {
  return fontMetrics().height();
}

int LogView::rowsInView() const {
  return std::max(1, viewport()->height() / lineHeight());
}

QString LogView::lineText(int row) const {
  const uint64_t line = shownRemoved_ + uint64_t(row);
  if (row < 0 || line < store_.removed() || line >= store_.added()) return {};
  return QString::fromStdString(store_.line(size_t(line - store_.removed())));
}

void LogView::refresh() {
  const uint64_t removed = store_.removed();
  const uint64_t added = store_.added();
  const uint64_t rearranged = store_.rearranged();
  if (removed == shownRemoved_ && added == shownAdded_ && rearranged == shownRearranged_) return;
  // Lines left from the middle: what is on screen no longer matches its numbers.
  if (rearranged != shownRearranged_) viewport()->update();
  shownRearranged_ = rearranged;
  for (uint64_t line = std::max(shownAdded_, removed); line < added; ++line)
    widestChars_ = std::max(widestChars_, int(store_.line(size_t(line - removed)).size()));
  const uint64_t removedBefore = shownRemoved_;
  const uint64_t addedBefore = shownAdded_;
  shownRemoved_ = removed;
  shownAdded_ = added;
  showNewest(removedBefore, addedBefore);
}

void LogView::showNewest(uint64_t removedBefore, uint64_t addedBefore) {
  // The newest line in view: at the bottom once the lines fill the view.
  const uint64_t rows = uint64_t(rowsInView());
  const uint64_t top = uint64_t(lineCount()) > rows ? shownAdded_ - rows : shownRemoved_;
  updateScrollBars();
  moveTo(top, removedBefore, addedBefore);
}

void LogView::updateScrollBars() {
  const QScopedValueRollback setting(settingBars_, true);
  const int rows = rowsInView();
  SetRange(verticalScrollBar(), std::max(0, lineCount() - rows));
  verticalScrollBar()->setPageStep(rows);
  verticalScrollBar()->setValue(int(top_ - std::min(top_, shownRemoved_)));
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  SetRange(horizontalScrollBar(),
           std::max(0, widestChars_ * charWidth + 2 * kTextIndent - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(charWidth);
}

void LogView::moveTo(uint64_t top, uint64_t removedBefore, uint64_t addedBefore) {
  const int rows = rowsInView() + 1;  // a partly shown last row too
  const int height = lineHeight();
  const uint64_t before = top_;
  top_ = top;
  {
    const QScopedValueRollback setting(settingBars_, true);
    verticalScrollBar()->setValue(int(top_ - std::min(top_, shownRemoved_)));
  }
  const int64_t shift = int64_t(top_) - int64_t(before);
  if (shift <= -rows || shift >= rows) {
    viewport()->update();
    return;
  }
  // Lines that stay on screen move with their pixels; the rows uncovered are drawn by the scroll.
  if (shift != 0) viewport()->scroll(0, int(-shift * height));
  // A row whose line came or went without a move is drawn as well.
  for (int row = 0; row < rows; ++row) {
    const uint64_t line = top_ + uint64_t(row);
    const bool had = line >= removedBefore && line < addedBefore;
    const bool has = line >= shownRemoved_ && line < shownAdded_;
    if (had != has) viewport()->update(0, row * height, viewport()->width(), height);
  }
}

void LogView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect area = event->rect();
  p.fillRect(area, palette().base());
  p.setPen(palette().color(QPalette::Text));
  const int height = lineHeight();
  const int ascent = fontMetrics().ascent();
  const int x = kTextIndent - horizontalScrollBar()->value();
  for (int row = area.top() / height; row * height <= area.bottom(); ++row) {
    const uint64_t line = top_ + uint64_t(row);
    // Lines as of the last refresh, and still held (a clear may have come since).
    if (line >= shownAdded_ || line < std::max(shownRemoved_, store_.removed())) continue;
    p.drawText(x, row * height + ascent,
               QString::fromStdString(store_.line(size_t(line - store_.removed()))));
    ++rowsDrawn_;
  }
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  showNewest(shownRemoved_, shownAdded_);
}

void LogView::scrollContentsBy(int dx, int) {
  // Rows move in moveTo(); sideways is a plain pixel move.
  if (dx != 0) viewport()->scroll(dx, 0);
}

}  // namespace kalven6
