// What the station relies on of the sensor device behind the module, defined once for the station
// and the emulator: the connection it addresses, the attribute that takes device commands, the
// attribute whose value 2 starts the sample stream, and the attribute whose value events carry
// the frames.
#pragma once

#include <cstdint>

namespace kalven6 {

constexpr uint8_t kDeviceConnection = 0;
constexpr uint16_t CommandHandle = 8;     // device commands of one or two bytes
constexpr uint16_t DataConfigHandle = 9;  // one-byte data configuration
constexpr uint8_t kDataConfigStream = 2;  // from then on the device sends sample frames
constexpr uint8_t kDataConfigIdle = 0;
// The frames arrive as notifications (value type 1) of this attribute; the station takes every
// value event as a frame and checks neither.
constexpr uint16_t kFrameValueHandle = 0x0011;
constexpr uint8_t kFrameValueType = 1;

}  // namespace kalven6
