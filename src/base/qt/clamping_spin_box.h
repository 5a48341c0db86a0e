// A spin edit that forgives a number typed beyond its range: the text becomes the nearest limit
// (and its change is sent as any other) instead of the keystroke being refused, so "205" in a
// field of 0..200 reads 200. Text that is no number yet (an emptied field, a lone sign) is left
// to the ordinary spin edit: nothing changes until it is a number, and leaving it or pressing
// Enter restores the value it had. Enter reports a change only (a plain spin edit reports its value
// again), so a field whose every change is sent sends nothing for it.
#pragma once

#include <QKeyEvent>
#include <QSpinBox>
#include <algorithm>

namespace kalven6 {

class ClampingSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

  QValidator::State validate(QString& text, int& pos) const override {
    bool number = false;
    const qlonglong typed = text.trimmed().toLongLong(&number);
    if (number && (typed < minimum() || typed > maximum())) {
      text = QString::number(std::clamp<qlonglong>(typed, minimum(), maximum()));
      pos = int(text.size());
      return QValidator::Acceptable;
    }
    return QSpinBox::validate(text, pos);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
      QSpinBox::keyPressEvent(event);
      return;
    }
    interpretText();
    selectAll();
    event->ignore();  // a dialog's default button still hears it
    emit editingFinished();
  }
};

}  // namespace kalven6
