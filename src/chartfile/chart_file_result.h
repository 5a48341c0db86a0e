// What a chart file command (export, import, CSV, BDF) tells the window: success or the fault in
// words, the file actually used, and for an import the number of series loaded (`Label1`).
#pragma once

#include <functional>
#include <string>

#include "base/caption.h"

namespace kalven6 {

struct ChartFileResult {
  bool ok = false;
  CaptionMessage message;  // what was done, or what is wrong (naming the file)
  std::string path;        // the file used (".tee" added where the rule says so)
  int seriesCount = 0;     // import: series loaded
};

// Long work reports how far it is, 0 to 1. While a file is read (an import) the function may
// throw to cancel: the readers change nothing until the whole file has been read and checked.
using ProgressFn = std::function<void(double fraction)>;

}  // namespace kalven6
