// What the command line may set for one run. Nothing is stored between runs.
#pragma once

#include <string>

namespace kalven6 {

struct LaunchOptions {
  std::string port = "COM3";  // module port: a COM name or a serial device path
};

}  // namespace kalven6
