#include "shell/station.h"

#include "connection/response_handlers.h"
#include "link/message_table.h"
#include "link/packet_output.h"
#include "signal/linearize.h"

namespace kalven6 {

Station::Station(SerialPort& port) : port_(port) { BindConnectionHandlers(*this); }

void Station::Start(int64_t wallMs) {
  ModuleOutput_ = [this](std::span<const uint8_t> fixed, std::span<const uint8_t> variable) {
    return WriteModulePacket(port_, logs_.out, fixed, variable);
  };
  state_.GlobalDataLen = 0;
  state_.LinkLost = 0;
  state_.ByteRate = 0.0;
  state_.CursorYAtPress = 0;
  state_.RxByteCount = 0;
  state_.RxPacketCount = 0;
  state_.RxPacketTotal = 0.0;
  state_.WindowPoints = 480;
  state_.RateStartTime = wallMs;
  state_.PointsPerMinute = 960;
  SetUpLinTable(state_.linTable);
  pipeline_.setStatusLine([this](std::string line) { logs_.LogEvent(std::move(line)); });
  BindSamplePipeline(receiver_, pipeline_);
}

bool Station::ResetModuleOnClose() {
  if (!port_.isOpen()) return false;
  return Send(RowSystemReset, {0});
}

}  // namespace kalven6
