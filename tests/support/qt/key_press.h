// A key pressed on a widget as the keyboard would press it: shortcuts first (through the same
// entry the window system's key events take), then the widget's own key handling.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// Qt's own entry for a key press that may be a shortcut (exported by QtGui; its test library
// presses keys through it too).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace kalven6::testing {

inline void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (qt_sendShortcutOverrideEvent(widget, 0, key, mods, QString(), false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QCoreApplication::sendEvent(widget, &release);
}

}  // namespace kalven6::testing
