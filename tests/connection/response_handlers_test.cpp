/*
 * Checks what packets from the module leave behind: lines in the status log, bytes written back to
 * the port and the lost-link flag. Receive puts raw bytes into a fake port and tells the link how
 * many came, so framing and handlers run together as they would on a real line. Log and written
 * bytes pile up over a whole test, so several packets are compared as one list.
 */
#include "connection/response_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handled_line.h"
#include "status_lines.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

using Packet = std::vector<uint8_t>;

class ResponseHandlers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(port.open()); }
  // Feeds one packet through the real receive path.
  void Receive(const Packet& packet) {
    port.push(packet);
    line.link.OnRxChar(packet.size());
  }
  std::vector<std::string> StatusLines() { return Lines(line.logs.status); }

  testing::FakeSerialPort port;
  // Built from port, so port must stay declared above it: members are constructed in declaration
  // order.
  testing::HandledLine line{port};
};

// Four header bytes, the second giving the payload length 5, then connection 0, handle 0x0009 low
// byte first, a data length of 1 and the data byte 2.
const Packet kDataConfigWrite = {0x00, 0x05, 0x04, 0x05, 0x00, 0x09, 0x00, 0x01, 0x02};

Packet StatusEvent(uint8_t connection, uint16_t timeout) {
  // Length 0x10 counts the 16 bytes after the header. Two-byte fields go low byte first, so a
  // timeout of 300 (0x012C) becomes 0x2C, 0x01.
  return {0x80,
          0x10,
          0x03,
          0x00,
          connection,
          5,
          0x61,
          0x3C,
          0x0E,
          0xA1,
          0x6B,
          0xD4,
          0,
          60,
          0,
          uint8_t(timeout),
          uint8_t(timeout >> 8),
          0,
          0,
          255};
}

TEST_F(ResponseHandlers, SystemInfoPrintsUnsignedFields) {
  // Read as signed values, 0xFF 0xFF and 255 would both print as -1.
  Receive({0x00, 0x0C, 0x00, 0x08, 1, 0, 3, 0, 2, 0, 0xFF, 0xFF, 6, 0, 1, 255});
  EXPECT_EQ(
      StatusLines(),
      (std::vector<std::string>{
          "INFO", "major:1 minor:3 patch:2 build:65535 ll_version:6 protocol_version:1 hw:255"}));
}

TEST_F(ResponseHandlers, StatusLogsTheLineWithThePeerAddressAndStartsTheStream) {
  Receive(StatusEvent(0, 100));
  EXPECT_EQ(StatusLines(),
            (std::vector<std::string>{"STATUS",
                                      "connection:0 flags:5 address:D4:6B:A1:0E:3C:61 "
                                      "address_type:0 conn_interval:60 timeout:100 latency:0 "
                                      "bonding:255"}));
  EXPECT_EQ(port.written(), kDataConfigWrite);
}

TEST_F(ResponseHandlers, EveryStatusWithATimeoutWritesForConnectionZero) {
  Receive(StatusEvent(0, 100));
  // Connection 1 in the event still brings a write for connection 0.
  Receive(StatusEvent(1, 300));
  // A timeout of 0 is logged but brings no write: two writes against six lines, two per event.
  Receive(StatusEvent(0, 0));
  Packet twice = kDataConfigWrite;
  twice.insert(twice.end(), kDataConfigWrite.begin(), kDataConfigWrite.end());
  EXPECT_EQ(port.written(), twice);
  EXPECT_EQ(StatusLines().size(), 6u);
}

TEST_F(ResponseHandlers, DisconnectedMarksTheLinkLostWhateverTheReason) {
  for (uint8_t reason : {0x08, 0x13}) {
    Receive({0x80, 0x03, 0x03, 0x04, 0, reason, 0x02});
    EXPECT_EQ(line.linkStatus.LinkLost, 1);
  }
  EXPECT_EQ(StatusLines(),
            (std::vector<std::string>{kDisconnectedLine, "Reconnect(Disconnected)",
                                      kDisconnectedLine, "Reconnect(Disconnected)"}));
}

TEST_F(ResponseHandlers, ConnectAndDisconnectResponsesLogTheirTitleWhateverTheResult) {
  Receive({0x00, 0x03, 0x06, 0x03, 0x81, 0x01, 0});
  Receive({0x00, 0x03, 0x03, 0x00, 0, 0, 0});
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"CONNECT", "DISCONNECT"}));
  EXPECT_TRUE(port.written().empty());
}

// A payload shorter than its row's layout is a damaged line to the framer: it never reaches the
// handlers, which would refuse to read it anyway.
TEST_F(ResponseHandlers, ShortPayloadsAreReportedNotRead) {
  // The declared length 5 matches the bytes sent; the payload is short only against the 12 bytes
  // of system info.
  Receive({0x00, 0x05, 0x00, 0x08, 1, 0, 3, 0, 2});
  Receive({0x80, 0x0B, 0x03, 0x00, 0, 5, 1, 2, 3, 4, 5, 6, 0, 60, 0});
  EXPECT_EQ(StatusLines(), std::vector<std::string>{});
  EXPECT_TRUE(port.written().empty());

  const std::vector<uint8_t> shortInfo = {1, 0, 3, 0, 2};
  const std::vector<uint8_t> shortStatus = {0, 5, 1, 2, 3, 4, 5, 6, 0, 60, 0};
  EXPECT_FALSE(SystemInfoLine(shortInfo));
  EXPECT_FALSE(ConnectionStatusLine(shortStatus));
  EXPECT_EQ(ShortPayloadLine(5, 12), "Short payload: 5 of 12 bytes");
}

TEST_F(ResponseHandlers, ARefusedDataConfigWriteIsLogged) {
  // The fake port still hands over pushed bytes when closed, but refuses the write that the event
  // causes.
  port.close();
  Receive(StatusEvent(0, 100));
  EXPECT_EQ(StatusLines().back(),
            "Error COM write (ble_cmd_attclient_attribute_write): port not open");
}

}  // namespace
}  // namespace kalven6
