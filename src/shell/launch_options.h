// What the command line may set for one run. Nothing is stored between runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/local_instant.h"
#include "device/device_address.h"
#include "shell/capture_folder.h"

namespace kalven6 {

struct LaunchOptions {
  std::string port = "COM3";  // module port: a COM name or a serial device path
  DeviceAddresses addresses = DefaultDeviceAddresses();  // ConnectAddress and ActionAddress
  bool connect = false;    // open the port, connect to ConnectAddress, switch supervision on
  std::string record;      // capture file of every byte read from the module port (empty: none)
  bool overwrite = false;  // `record` may replace an existing file
  std::string recordDir;   // directory of one dated capture per opening of the port (empty: none)
  bool makeRecordDir = false;  // create recordDir when it is missing (the default folder)
  uint64_t recordBudget = kDefaultRecordBudget;  // bytes recordDir's captures may take together
  // Capture files replayed into the chart at start as one recording, a night's several joined in
  // the order they were recorded (empty: none).
  std::vector<std::string> replay;
  std::optional<LocalInstant> replayStart;  // when a single replayed capture was recorded (none:
                                            // its header's start, if it has one)
  std::string open;  // chart file (or our CSV) loaded into the chart at start (empty: none)
  std::string calibrationPort = "COM4";  // ComPort2, the positioning device of the calibration
  // The folder of the runs' markers (shell/unfinished_run.h; empty: none): this run's is
  // written when a recording starts and removed by the closing steps; the others are read at
  // start for a run that ended without them.
  std::string runFolder;
  bool restore = false;  // replay the captures of the run that ended without its closing steps
  bool stacked = false;  // the chart starts in stacked panes ("Панели" checked)
};

}  // namespace kalven6
