// Counts the events of one type a widget receives (paints, layout requests), to show what a change
// costs the window.
#pragma once

#include <QEvent>
#include <QObject>

namespace kalven6::testing {

class EventCounter : public QObject {
 public:
  EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
    watched->installEventFilter(this);
  }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    count_ += event->type() == type_;
    return false;
  }

 private:
  QEvent::Type type_;
  int count_ = 0;
};

}  // namespace kalven6::testing
