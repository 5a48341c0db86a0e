// The module port on a real pseudo-terminal: bytes written by the "module" on the master side come
// through QSerialPort's notifications into the receive path, and commands come out on the master.
#include "link/qt/qt_serial_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/encoder.h"
#include "link/packet_output.h"
#include "link/receiver.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using Bytes8 = std::vector<uint8_t>;

// Fixture that opens the port on the slave end of a pseudo-terminal, so each test can play the
// module from the master end.
class QtSerialPortTest : public ::testing::Test {
 protected:
  // The application object comes first because QSerialPort's notifications need Qt's event loop.
  // The assertions are fatal: when one fails here, GoogleTest skips the test body, so no test runs
  // on a port that did not open.
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    PortSettings settings;
    settings.name = QString::fromStdString(pty.slavePath());
    settings.baudRate = 256000;
    port.setSettings(settings);
    ASSERT_TRUE(port.open()) << port.errorString();
  }

  // Declared before the port, so it is destroyed after it: the port goes away while the terminal
  // still exists.
  testing::PseudoTerminal pty;
  QtSerialPort port;
};

TEST_F(QtSerialPortTest, PacketsCutIntoPiecesReachTheReceiver) {
  ReceiveCounters counters;
  StationLogs logs;
  Receiver receiver{counters, logs};
  std::vector<Bytes8> values;
  receiver.Bind(RowEvtAttclientAttributeValue, [&](std::span<const uint8_t> payload) {
    values.emplace_back(payload.begin(), payload.end());
  });
  port.setOnBytesWaiting([&](size_t count) { receiver.OnRxChar(port, count); });

  // 17 bytes: a 4-byte header whose byte 1, 0x0D, announces 13 payload bytes.
  const Bytes8 value = {0x80, 0x0D, 0x04, 0x05, 0x00, 0x09, 0x00, 0x01, 0x08,
                        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  // The stream is 17 + 7 + 17 = 41 bytes, so the packets end at 17, 24 and 41. The cut at 21 falls
  // after the second header, the one at 28 after the third.
  Bytes8 stream = value;
  stream.insert(stream.end(), {0x80, 0x03, 0x03, 0x04, 0x00, 0x13, 0x02});
  stream.insert(stream.end(), value.begin(), value.end());

  // Split inside the first header, inside a payload, and right after a header.
  const size_t cuts[] = {2, 11, 17, 21, 28, stream.size()};
  size_t written = 0;
  for (size_t cut : cuts) {
    // Waiting after each piece keeps the pieces apart; written back to back they could arrive as
    // one. At cut 11 the sum is 4 header bytes counted plus 7 payload bytes still in the port.
    ASSERT_TRUE(pty.write(std::span(stream).subspan(written, cut - written)));
    written = cut;
    // Every byte written has arrived: counted by the receiver or still waiting in the port.
    ASSERT_TRUE(testing::SpinUntil([&] {
      return size_t(counters.RxByteCount) + port.bytesWaiting() == written;
    })) << "after "
        << written << " bytes";
  }

  ASSERT_EQ(logs.in.size(), 3u);
  EXPECT_EQ(logs.in.line(0), "H:800D0405 L:13 D:0009000108 11 22 33 44 55 66 77 88 ");
  EXPECT_EQ(logs.in.line(1), "H:80030304 L:03 D:001302 ");
  EXPECT_EQ(logs.in.line(2), "H:800D0405 L:13 D:0009000108 11 22 33 44 55 66 77 88 ");
  const Bytes8 valuePayload(value.begin() + 4, value.end());
  EXPECT_EQ(values, (std::vector<Bytes8>{valuePayload, valuePayload}));
  EXPECT_EQ(counters.RxPacketCount, 3);
  EXPECT_FALSE(receiver.headerPending());
}

TEST_F(QtSerialPortTest, CommandLeavesInTwoWritesAsOnePacket) {
  LogStore out{100, LogStore::Overflow::DropOldest};
  const ModuleOutput output = [&](std::span<const uint8_t> fixed,
                                  std::span<const uint8_t> variable) {
    return WriteModulePacket(port, out, fixed, variable);
  };
  const uint8_t data[] = {0x15, 0x00};
  // Byte 1 is 6: four payload bytes from the fixed part (00, then 8 as 08 00, then the array
  // length 02) plus the two data bytes. The log line shows the two parts apart, as 8 and 2 bytes.
  ASSERT_TRUE(SendCommand(output, RowAttclientAttributeWrite, {0, 8, Bytes{data}}));
  EXPECT_EQ(pty.read(10, 5000),
            (Bytes8{0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, 0x15, 0x00}));
  EXPECT_EQ(out.last(), "0006040500080002 [8] 1500 [2]");
}

TEST_F(QtSerialPortTest, ClosedPortRefusesWrites) {
  port.close();
  EXPECT_FALSE(port.isOpen());
  // A well-formed packet, so the refusal can only come from the port being closed.
  const uint8_t reset[] = {0x00, 0x01, 0x00, 0x00, 0x00};
  EXPECT_FALSE(port.write(reset));
  EXPECT_FALSE(port.errorString().empty());
}

// Uses a port of its own, since the fixture insists on a successful open.
TEST(QtSerialPort, MissingDeviceFailsToOpenWithAReason) {
  testing::TestApplication();
  QtSerialPort port;
  PortSettings settings;
  settings.name = QStringLiteral("/dev/kalven6-no-such-port");
  port.setSettings(settings);
  EXPECT_FALSE(port.open());
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(port.errorString().empty());
}

}  // namespace
}  // namespace kalven6
