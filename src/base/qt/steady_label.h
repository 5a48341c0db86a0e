// Text that changes every refresh (a count, a rate, a file size) without laying out the window
// again: the label keeps a fixed size that only grows when a text needs more room. A label whose
// size may change asks its parents for a new layout on every new text, and the window then
// measures and places all its widgets again.
#pragma once

#include <QLabel>
#include <QString>
#include <algorithm>

namespace kalven6 {

inline void SetSteadyText(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  const QSize need = label->sizeHint();
  const bool fixed = label->minimumSize() == label->maximumSize();
  // Emptied: the room goes back to the others.
  const int width = text.isEmpty() ? 0 : std::max(need.width(), fixed ? label->maximumWidth() : 0);
  if (!fixed || width != label->maximumWidth() || need.height() != label->maximumHeight())
    label->setFixedSize(width, need.height());
}

}  // namespace kalven6
