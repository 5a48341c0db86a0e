// The station's core: the state record, the logs, the receive path and the module output, wired to
// one serial port. The main window drives it from Qt events; tests and tools drive it directly.
#pragma once

#include <span>

#include "link/encoder.h"
#include "link/log_store.h"
#include "link/receiver.h"
#include "link/serial_port.h"
#include "shell/station_state.h"
#include "signal/sample_pipeline.h"

namespace kalven6 {

class Station {
 public:
  explicit Station(SerialPort& port);

  StationState& state() { return state_; }
  StationLogs& logs() { return logs_; }
  Receiver& receiver() { return receiver_; }
  SerialPort& port() { return port_; }
  const ModuleOutput& output() const { return ModuleOutput_; }
  // The sample chain of the attribute value event; its state lives for the whole run.
  SamplePipeline& pipeline() { return pipeline_; }
  SignalSettings& signalSettings() { return pipeline_.settings(); }
  // Where processed samples and the arrow direction go (null: nowhere), and the clock of the
  // time labels (null: 00:00:00.000).
  void setSeriesSink(SeriesSink* sink) { pipeline_.setSeriesSink(sink); }
  void setOrientationSink(OrientationSink* sink) { pipeline_.setOrientationSink(sink); }
  void setClock(const Clock* clock) { pipeline_.setClock(clock); }

  // Creation steps of the main window that need no window.
  void Start(int64_t wallMs);

  // Sends a module command through the output; false when the port refused it.
  bool Send(uint8_t row, std::initializer_list<CommandArg> args) {
    return SendCommand(ModuleOutput_, row, args);
  }

  // Closing step of the module link: resets the module when the port is open. Returns whether a
  // reset was written.
  bool ResetModuleOnClose();

  // Characters-received event of the module port. While held (the reconnect sequence runs), the
  // waiting bytes stay in the port for the sequence's closing purge.
  void OnRxChar(size_t count) {
    if (!receiveHeld_) receiver_.OnRxChar(port_, count);
  }
  void HoldReceive(bool held) { receiveHeld_ = held; }

 private:
  SerialPort& port_;
  StationState state_;
  StationLogs logs_;
  Receiver receiver_{state_, logs_};
  SamplePipeline pipeline_{state_};
  ModuleOutput ModuleOutput_;
  bool receiveHeld_ = false;
};

}  // namespace kalven6
