// The whole main window, offscreen, on kalven6-emulator --flood: the module port at its full line
// rate. Used by the measurements that are not run by default (the flood and the soak).
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <optional>
#include <string>

#include "shell/qt/main_form.h"
#include "support/emulator_process.h"
#include "support/fresh_directory.h"
#include "support/qt/named_child.h"
#include "support/qt/test_application.h"

namespace kalven6::testing {

class FloodedStation {
 public:
  // Starts the emulator (its stderr into a temporary `logName`) and the connected window, and
  // waits for the first samples; ok() tells whether they came.
  explicit FloodedStation(const std::string& logName)
      : log_(FreshDirectory("flooded_station") / logName),
        emulator_(KALVEN6_BUILD_DIR "/kalven6-emulator", {"--flood"}, log_) {
    TestApplication();
    if (!emulator_.ok()) return;
    LaunchOptions options;
    options.port = emulator_.ptyPath();
    options.connect = true;
    form_ = std::make_unique<TForm1>(options);
    form_->setClosePauseMs(0);
    form_->show();
    ok_ = SpinUntil([&] { return form_->station().sampleCount().GlobalDataLen > 0; });
  }

  bool ok() const { return ok_; }
  TForm1& form() { return *form_; }

  // Switches the stream off, lets the last frames in, stops the emulator and returns the frames
  // it says it made.
  std::optional<long> StopAndCountFramesSent() {
    Named<QPushButton>(*form_, "Button5")->click();
    SpinUntil([] { return false; }, 2000);
    emulator_.Stop();
    return EmulatorProcess::FramesReported(log_);
  }

 private:
  std::string log_;
  EmulatorProcess emulator_;
  std::unique_ptr<TForm1> form_;
  bool ok_ = false;
};

}  // namespace kalven6::testing
