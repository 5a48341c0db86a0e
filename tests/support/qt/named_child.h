// The window's controls are its own; tests find them by their names, as an operator finds them by
// their captions.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace kalven6::testing {

// The child of `root` of type T named `name`; a test failure (and null) when there is none.
template <typename T>
T* Named(const QObject& root, const char* name) {
  T* child = root.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

}  // namespace kalven6::testing
