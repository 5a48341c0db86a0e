// The connection room's handlers bound to a station over a serial port, fed whole packets of the
// table's rows with any payload their layout allows (a header whose length runs past the input is
// shortened to what is left; a packet the framer would take for damage is left out: the live road
// target covers those). Whatever arrives, the only bytes the station writes are the
// data-configuration write of a complete connection status with a non-zero time-out, and a
// disconnection marks the link lost.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "link/message_table.h"
#include "link/packet_fit.h"
#include "shell/station.h"
#include "support/fake_serial_port.h"

using namespace kalven6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> kDataConfigWrite{0x00, 0x05, 0x04, 0x05, 0x00,
                                                     0x09, 0x00, 0x01, 0x02};
  testing::FakeSerialPort port;
  port.open();
  Station station(port);
  std::vector<uint8_t> expected;
  for (size_t at = 0; at + 4 <= size;) {
    std::vector<uint8_t> packet(data + at, data + at + 4);
    packet[1] = uint8_t(std::min<size_t>(packet[1], size - at - 4));
    packet.insert(packet.end(), data + at + 4, data + at + 4 + packet[1]);
    at += packet.size();
    const MessageHeader header{{packet[0], packet[1], packet[2], packet[3]}};
    if (CheckHeader(header) != HeaderFit::Fits ||
        !PayloadFits(header, std::span(packet).subspan(4)))
      continue;
    station.linkStatus().LinkLost = 0;
    port.push(packet);
    station.OnRxChar(port.bytesWaiting());

    const std::optional<uint8_t> row = LookupMessageRow(header);
    if (row == RowEvtConnectionStatus && packet.size() >= 4 + 16 && (packet[15] | packet[16]) != 0)
      expected.insert(expected.end(), kDataConfigWrite.begin(), kDataConfigWrite.end());
    fuzz::Require(port.written() == expected, "only a usable connection status writes");
    fuzz::Require((station.linkStatus().LinkLost == 1) == (row == RowEvtConnectionDisconnected),
                  "only a disconnection marks the link lost");
    fuzz::Require(port.bytesWaiting() == 0, "a whole packet is taken at once");
  }
  fuzz::RequireLogsBounded(station.logs());
  return 0;
}
