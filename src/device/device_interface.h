// What the station relies on of the sensor device behind the module: the connection it addresses,
// the attribute that takes device commands and the attribute whose value 2 starts the sample
// stream.
#pragma once

#include <cstdint>

namespace kalven6 {

constexpr uint8_t kDeviceConnection = 0;
constexpr uint16_t CommandHandle = 8;     // device commands of one or two bytes
constexpr uint16_t DataConfigHandle = 9;  // one-byte data configuration
constexpr uint8_t kDataConfigStream = 2;  // from then on the device sends sample frames
constexpr uint8_t kDataConfigIdle = 0;

}  // namespace kalven6
