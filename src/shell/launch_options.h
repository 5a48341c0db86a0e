// What the command line may set for one run. Nothing is stored between runs.
#pragma once

#include <string>

#include "device/device_address.h"

namespace kalven6 {

struct LaunchOptions {
  std::string port = "COM3";  // module port: a COM name or a serial device path
  DeviceAddresses addresses = DefaultDeviceAddresses();  // ConnectAddress and ActionAddress
  bool connect = false;    // open the port, connect to ConnectAddress, switch supervision on
  std::string record;      // capture file of every byte read from the module port (empty: none)
  bool overwrite = false;  // `record` may replace an existing file
  std::string recordDir;   // directory of one dated capture per opening of the port (empty: none)
  std::string replay;      // capture file replayed into the chart at start (empty: none)
  std::string calibrationPort = "COM4";  // ComPort2, the positioning device of the calibration
};

}  // namespace kalven6
