// Controls are found by their names (by tests, and by the subsystems that extend the window), so
// every control is created together with its name.
#pragma once

#include <QSpinBox>
#include <QString>
#include <climits>
#include <utility>

namespace kalven6 {

template <typename Control, typename... Args>
Control* NewNamed(const char* name, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)...);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A spin edit without limits (the station's thresholds and visible zones take any integer), sized
// for the values in use rather than the widest the range allows; `hint` is its tooltip.
inline QSpinBox* NewUnlimitedSpinEdit(const char* name, const QString& hint, int value,
                                      QWidget* parent) {
  auto* s = NewNamed<QSpinBox>(name, parent);
  s->setRange(INT_MIN, INT_MAX);
  s->setValue(value);
  s->setMaximumWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("-00000000")) + 30);
  s->setToolTip(hint);
  return s;
}

}  // namespace kalven6
