// The one application object of a Qt test program, and a way to let the event loop run until a
// condition holds. Header-only: core test programs never see it.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace kalven6::testing {

// Created on first use under the offscreen platform and kept to the end of the program. Settings
// the windows keep between runs go to a temporary folder of this process, never the home.
inline QApplication& TestApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    static int argc = 1;
    static char name[] = "kalven6-test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Runs the event loop until `done` holds or `timeoutMs` has passed; returns whether it holds.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  TestApplication();
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace kalven6::testing
