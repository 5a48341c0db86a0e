// Where a panel reports a failure in the operator's words: the main window's status bar. Panels
// get one when they are built instead of reaching for the window.
#pragma once

#include <QString>
#include <functional>

namespace kalven6 {

using StatusReporter = std::function<void(const QString& text)>;

}  // namespace kalven6
