/*
 * Checks the device command table from lookup to wire bytes: a row is found by control name, built
 * with a spin value, sent through a module link on a fake serial port, and the port's bytes are
 * compared with literal packets. Further tests tie spin fields to their rows, cover a send on an
 * unopened port, and convert device addresses both ways. Each test builds its own port and link,
 * so no state passes between them.
 */
#include "device/device_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_address.h"
#include "support/fake_serial_port.h"
#include "support/module_line.h"

namespace kalven6 {
namespace {

const DeviceCommandDef& Row(std::string_view control) {
  for (const DeviceCommandDef& def : kDeviceCommands)
    if (control == def.control) return def;
  // A missing control fails the test here, yet the first row is still returned because the
  // reference must bind to something; later mismatches in that test are then only follow-on noise.
  ADD_FAILURE() << "no control " << control;
  return kDeviceCommands.front();
}

struct CommandCase {
  const char* control;
  const char* caption;
  // Rows with a fixed argument get 0 here: Button35 still sends 0x01.
  int spinValue;
  std::vector<uint8_t> onTheLine;  // everything written to the module port
};

class DeviceCommandBytesTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DeviceCommandBytesTest, WritesTheCommandToHandle8) {
  const CommandCase& c = GetParam();
  testing::FakeSerialPort port;
  // The port must be open before sending, since a closed one refuses the write.
  ASSERT_TRUE(port.open());
  testing::ModuleLine line(port);
  const DeviceCommandDef& def = Row(c.control);
  EXPECT_STREQ(def.caption, c.caption);
  EXPECT_TRUE(
      SendDeviceCommand(line.link, def.caption, BuildDeviceCommand(def, c.spinValue).span()));
  EXPECT_EQ(port.written(), c.onTheLine);
}

// The second byte counts what follows the four-byte head: 0x06 covers 00 08 00 02 op arg. Handle 8
// is sent low byte first, then the value length 2.
std::vector<uint8_t> Write2(uint8_t op, uint8_t arg) {
  return {0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, op, arg};
}

// The mA value goes out in tens with the remainder dropped, so 200 and 205 both send 20. SpinEdit1
// sends a single byte, the low one: 300 - 256 = 44, hence the shorter counts 0x05 and 0x01.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceCommandBytesTest,
    ::testing::Values(
        CommandCase{"Button28", "LED ON", 0, Write2(0x01, 0x00)},
        CommandCase{"Button29", "LED OFF", 0, Write2(0x02, 0x00)},
        CommandCase{"Button18", "Вспышка0", 0, Write2(0x15, 0x00)},
        CommandCase{"Button35", "Вспышка1", 0, Write2(0x15, 0x01)},
        CommandCase{"Button36", "Вспышка3", 0, Write2(0x15, 0x03)},
        CommandCase{"Button30", "mA", 200, Write2(0xC8, 20)},
        CommandCase{"Button30", "mA", 205, Write2(0xC8, 20)},
        CommandCase{"Button30", "mA", 0, Write2(0xC8, 0)},
        CommandCase{"Button31", "me/s", 4, Write2(0xD3, 4)},
        CommandCase{"Button34", "Frq", 3, Write2(0xDF, 3)},
        CommandCase{"Button32", "Init VCNL4010", 0, Write2(0xE6, 0x9B)},
        CommandCase{"Button39", "SleepVCNL", 0, Write2(0xE6, 0x85)},
        CommandCase{"Button33", "Init LIS3DH", 0, Write2(0xB9, 0xEA)},
        CommandCase{"Button40", "SleepLIS3DH", 0, Write2(0xB9, 0x7B)},
        CommandCase{"Button37", "WORK=1", 0, Write2(0x7D, 0x0F)},
        CommandCase{"Button38", "WORK=0", 0, Write2(0xB7, 0xD9)},
        CommandCase{"SpinEdit5", "", 96, Write2(0x23, 96)},
        CommandCase{"SpinEdit1", "", 300, {0x00, 0x05, 0x04, 0x05, 0x00, 0x08, 0x00, 0x01, 44}}));

TEST(DeviceSpins, EachFieldSuppliesOneCommand) {
  const std::vector<std::pair<const char*, const char*>> expected = {{"SpinEdit13", "Button30"},
                                                                     {"SpinEdit14", "Button31"},
                                                                     {"SpinEdit15", "Button34"},
                                                                     {"SpinEdit5", "SpinEdit5"},
                                                                     {"SpinEdit1", "SpinEdit1"}};
  for (const auto& [spin, control] : expected) {
    int rows = 0;
    for (const DeviceCommandDef& def : kDeviceCommands) {
      // Rows without a spin field hold null, which must be ruled out before a string_view is made
      // from it.
      if (def.spin && std::string_view(def.spin) == spin) {
        EXPECT_STREQ(def.control, control);
        ++rows;
      }
    }
    // Exactly one match: 0 means an orphaned field, 2 a field feeding two commands.
    EXPECT_EQ(rows, 1) << spin;
  }
  EXPECT_EQ(SpinDef("SpinEdit13").defaultValue, 200);
  EXPECT_EQ(SpinDef("SpinEdit13").step, 10);
}

TEST(DeviceCommands, ARefusedWriteIsLoggedUnderTheCaption) {
  testing::FakeSerialPort port;
  testing::ModuleLine line(port);
  EXPECT_FALSE(SendDeviceCommand(line.link, "LED ON", BuildDeviceCommand(Row("Button28")).span()));
  EXPECT_EQ(line.logs.status.last(), "Error COM write (LED ON): port not open");
}

TEST(DeviceAddress, ParsesAndPrintsMostSignificantFirst) {
  const std::optional<HwAddr> address = ParseDeviceAddress("d4:6B:a1:0E:3C:61");
  ASSERT_TRUE(address);
  // Bytes are stored least significant first, so the last printed pair, 61, is bytes[0].
  EXPECT_EQ(address->bytes, (std::array<uint8_t, 6>{0x61, 0x3C, 0x0E, 0xA1, 0x6B, 0xD4}));
  EXPECT_EQ(FormatDeviceAddress(*address), "D4:6B:A1:0E:3C:61");
  for (const char* bad :
       {"", "D4:6B:A1:0E:3C", "D4-6B-A1-0E-3C-61", "D4:6B:A1:0E:3C:6G", "D4:6B:A1:0E:3C:611"})
    EXPECT_FALSE(ParseDeviceAddress(bad)) << bad;
}

}  // namespace
}  // namespace kalven6
