// The receive road as the live station runs it: the module's bytes reach the station through its
// serial port in deliveries of any size, the port is purged now and then (ClearBuffer, or the
// reconnect sequence's closing purge), and everything runs through the framer, the response
// handlers and the sample pipeline into the station's chart. The input's front is the byte
// stream; its tail decides the delivery sizes and the purges.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_checks.h"
#include "shell/station.h"
#include "support/fake_serial_port.h"

using namespace kalven6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  testing::FakeSerialPort port;
  port.open();
  Station station(port);
  while (input.remaining_bytes() > 0) {
    const size_t delivery = input.ConsumeIntegralInRange<size_t>(1, 128);
    const uint8_t purge = input.ConsumeIntegral<uint8_t>();
    port.push(input.ConsumeBytes<uint8_t>(delivery));
    if (purge == 0) station.link().ClosingPurge();
    if (purge == 1) port.purge();
    station.OnRxChar(port.bytesWaiting());
  }
  fuzz::RequireWholeSamples(station.chart());
  fuzz::RequireLogsBounded(station.logs());
  return 0;
}
