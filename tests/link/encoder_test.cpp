/*
 * Encodes commands from a table row and a list of arguments, then checks the bytes that reach the
 * port and the line that reaches the log. SendCommand hands a fixed piece (header, integers,
 * address, array length) and a variable piece (array data) to an output function, here one that
 * calls WriteModulePacket on a fake port. The parameterized cases take the whole path with the
 * port open; the later tests take EncodeCommand alone, a closed port and an unset output.
 */
#include "link/encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "link/log_store.h"
#include "link/message_table.h"
#include "link/packet_output.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

using Bytes8 = std::vector<uint8_t>;

const uint8_t kPayload15[] = {0x15, 0x00};
const uint8_t kValue2[] = {0x02};
const HwAddr kAddress{{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};

// The log line shows each piece as hex followed by its byte count in brackets, so an empty second
// piece leaves two spaces before [0].
struct SendCase {
  const char* what;
  std::function<bool(const ModuleOutput&)> send;
  Bytes8 fixed;     // first write
  Bytes8 variable;  // second write
  std::string line;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name;
// otherwise it would fall back to dumping the object's bytes.
void PrintTo(const SendCase& c, std::ostream* os) {
  *os << c.what;
}

class SendCommandTest : public ::testing::TestWithParam<SendCase> {};

// The command goes through the real output: one OUT line, then exactly two writes.
TEST_P(SendCommandTest, WritesFixedThenVariableAndLogs) {
  const SendCase& c = GetParam();
  testing::FakeSerialPort port;
  // Without this the line would still be logged, but nothing written, and the send would return
  // false.
  port.open();
  LogStore out{100, LogStore::Overflow::DropOldest};
  const ModuleOutput output = [&](std::span<const uint8_t> fixed,
                                  std::span<const uint8_t> variable) {
    return WriteModulePacket(port, out, fixed, variable);
  };

  EXPECT_TRUE(c.send(output));

  // An empty variable piece still counts as a write of its own.
  ASSERT_EQ(port.writes.size(), 2u);
  EXPECT_EQ(port.writes[0], c.fixed);
  EXPECT_EQ(port.writes[1], c.variable);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.last(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SendCommandTest,
    ::testing::Values(
        SendCase{"get info",
                 [](const ModuleOutput& o) { return SendCommand(o, RowSystemGetInfo, {}); },
                 {0x00, 0x00, 0x00, 0x08},
                 {},
                 "00000008 [4]  [0]"},
        SendCase{"reset",
                 [](const ModuleOutput& o) { return SendCommand(o, RowSystemReset, {0}); },
                 {0x00, 0x01, 0x00, 0x00, 0x00},
                 {},
                 "0001000000 [5]  [0]"},
        SendCase{"write two bytes",
                 [](const ModuleOutput& o) {
                   // Header byte 1 is the four fixed payload bytes (a one-byte value, a two-byte
                   // value, the array length) plus the data: 4 + 2 = 6. The 16-bit 8 goes out low
                   // byte first, as 08 00.
                   return SendCommand(o, RowAttclientAttributeWrite, {0, 8, Bytes{kPayload15}});
                 },
                 {0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02},
                 {0x15, 0x00},
                 "0006040500080002 [8] 1500 [2]"},
        SendCase{"write one byte",
                 [](const ModuleOutput& o) {
                   return SendCommand(o, RowAttclientAttributeWrite, {0, 9, Bytes{kValue2}});
                 },
                 {0x00, 0x05, 0x04, 0x05, 0x00, 0x09, 0x00, 0x01},
                 {0x02},
                 "0005040500090001 [8] 02 [1]"},
        SendCase{"write nothing",
                 [](const ModuleOutput& o) {
                   return SendCommand(o, RowAttclientAttributeWrite, {0, 8, Bytes{}});
                 },
                 {0x00, 0x04, 0x04, 0x05, 0x00, 0x08, 0x00, 0x00},
                 {},
                 "0004040500080000 [8]  [0]"},
        SendCase{"disconnect",
                 [](const ModuleOutput& o) { return SendCommand(o, RowConnectionDisconnect, {0}); },
                 {0x00, 0x01, 0x03, 0x00, 0x00},
                 {},
                 "0001030000 [5]  [0]"},
        SendCase{"connect direct",
                 [](const ModuleOutput& o) {
                   // The payload is 6 address bytes, a one-byte value and four 16-bit values, 15
                   // in all, hence 0x0F. The address keeps its byte order, while 60 becomes 3C 00.
                   return SendCommand(o, RowGapConnectDirect, {kAddress, 0, 60, 76, 100, 0});
                 },
                 {0x00, 0x0F, 0x06, 0x03, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x00, 0x3C, 0x00,
                  0x4C, 0x00, 0x64, 0x00, 0x00, 0x00},
                 {},
                 "000F0603A1B2C3D4E5F6003C004C0064000000 [19]  [0]"},
        SendCase{"integers keep their low bits",
                 [](const ModuleOutput& o) {
                   // 0x1FF keeps FF in its one-byte field; -2 is FFFE in 16 bits and goes out as
                   // FE FF.
                   return SendCommand(o, RowAttclientAttributeWrite, {0x1FF, -2, Bytes{}});
                 },
                 {0x00, 0x04, 0x04, 0x05, 0xFF, 0xFE, 0xFF, 0x00},
                 {},
                 "00040405FFFEFF00 [8]  [0]"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// An array longer than a byte can count: header byte 1 takes the low byte of the 16-bit sum and
// byte 0 its high bits, while the length byte keeps the low 8 bits.
TEST(EncodeCommand, LongArrayCarriesIntoHeaderByteZero) {
  const std::vector<uint8_t> data(300, 0xAB);
  // Fixed payload and data sum to 4 + 300 = 304 = 0x130, giving header bytes 01 30; of 300 = 0x12C
  // the length byte keeps 0x2C.
  const EncodedPacket p = EncodeCommand(RowAttclientAttributeWrite, {0, 8, Bytes{data}});
  const Bytes8 fixed(p.fixedPiece().begin(), p.fixedPiece().end());
  EXPECT_EQ(fixed, (Bytes8{0x01, 0x30, 0x04, 0x05, 0x00, 0x08, 0x00, 0x2C}));
  EXPECT_EQ(p.variable.size(), 300u);
}

TEST(SendCommand, ClosedPortLogsTheLineAndWritesNothing) {
  testing::FakeSerialPort port;
  LogStore out{100, LogStore::Overflow::DropOldest};
  const ModuleOutput output = [&](std::span<const uint8_t> fixed,
                                  std::span<const uint8_t> variable) {
    return WriteModulePacket(port, out, fixed, variable);
  };
  EXPECT_FALSE(SendCommand(output, RowSystemReset, {0}));
  EXPECT_TRUE(port.writes.empty());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.last(), "0001000000 [5]  [0]");
}

TEST(SendCommand, UnsetOutputDropsThePacket) {
  // An output with no target must be noticed before it is called; the send then returns false, as
  // with a closed port.
  EXPECT_FALSE(SendCommand(ModuleOutput{}, RowSystemReset, {0}));
}

}  // namespace
}  // namespace kalven6
