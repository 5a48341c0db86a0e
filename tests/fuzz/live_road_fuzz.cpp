// The receive road as the live station runs it: the module's bytes reach the station through its
// serial port in deliveries of any size, the port is purged now and then (ClearBuffer; the end of
// a reconnect sequence also forgets a pending header), and everything runs through the framer, the
// response handlers and the sample pipeline into the chart store. The input's front is the byte
// stream; its tail decides the delivery sizes and the purges.
#include <fuzzer/FuzzedDataProvider.h>

#include "chart/chart.h"
#include "fuzz/fuzz_checks.h"
#include "shell/station.h"
#include "support/fake_serial_port.h"

using namespace kalven6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  testing::FakeSerialPort port;
  port.open();
  Station station(port);
  station.Start(0);
  Chart chart(station.state());
  station.setSeriesSink(&chart);
  while (input.remaining_bytes() > 0) {
    const size_t delivery = input.ConsumeIntegralInRange<size_t>(1, 128);
    const uint8_t purge = input.ConsumeIntegral<uint8_t>();
    port.push(input.ConsumeBytes<uint8_t>(delivery));
    if (purge < 2) port.purge();
    if (purge == 0) station.receiver().DiscardPendingHeader();
    station.OnRxChar(port.bytesWaiting());
  }
  fuzz::RequireWholeSamples(chart);
  fuzz::RequireLogsBounded(station.logs());
  return 0;
}
